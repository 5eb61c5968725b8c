#include "database/dbmod/exporttextfile.h"

namespace {

const QByteArray CrLf("\r\n");

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

ExportTextFile::ExportTextFile(const QString &fileName)
    : m_stream(fileName), m_encoding(WriteEncoding() == TextEncoding::Utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252)
{
}

void ExportTextFile::writeEncodingLine(const EncodingLine &line)
{
    Q_ASSERT(m_stream.size() == 0);
    m_encodingLine = line;
    writeLine(line(m_encoding));
    m_encodingLineSize = m_stream.size();
}

void ExportTextFile::writeLine(const QString &line)
{
    if (isAscii(line)) {
        m_stream.write(line.toLatin1());
    } else if (m_encoding == TextEncoding::Utf8) {
        m_stream.write(line.toUtf8());
    } else if (IsWindows1252Encodable(line)) {
        m_stream.write(EncodeWindows1252(line));
    } else {
        switchToUtf8();
        m_stream.write(line.toUtf8());
    }
    m_stream.write(CrLf);
}

void ExportTextFile::switchToUtf8()
{
    const qint64 skip = m_encodingLineSize;
    m_encoding = TextEncoding::Utf8;
    qint64 read = 0;
    m_stream.restart([&](const QByteArray &chunk) {
        if (read == 0 && m_encodingLine) {
            m_stream.write(m_encodingLine(m_encoding).toUtf8());
            m_stream.write(CrLf);
        }
        // A Windows-1252 character is one byte, so a chunk never splits one.
        const qint64 from = qBound<qint64>(0, skip - read, chunk.size());
        read += chunk.size();
        m_stream.write(DecodeWindows1252(chunk.mid(from)).toUtf8());
    });
}
