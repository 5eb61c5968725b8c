#include "database/dbmod/exporttextfile.h"

namespace {

const QByteArray CrLf("\r\n");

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
    writeUtf8Line(line.toUtf8());
}

void ExportTextFile::writeUtf8Line(QByteArrayView line)
{
    if (m_encoding == TextEncoding::Utf8 || IsAscii(line)) {
        m_stream.write(line.data(), line.size());
    } else {
        m_encoded.clear();
        if (AppendWindows1252(line, m_encoded)) {
            m_stream.write(m_encoded);
        } else {
            switchToUtf8();
            m_stream.write(line.data(), line.size());
        }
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
