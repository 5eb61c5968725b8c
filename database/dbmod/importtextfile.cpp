#include "database/dbmod/importtextfile.h"

#include "foundation/error.h"
#include "foundation/textfile.h"
#include "foundation/systemtexts.h"

using namespace Qt::StringLiterals;

namespace {

QString stripLineEnd(QString text)
{
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

} // namespace

ImportTextFile::ImportTextFile(const QString &fileName) : m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw VelmoraError(u"Datei %1 kann nicht geladen werden: %2"_s.arg(fileName, SystemTextInGerman(m_file.errorString())));
    const QByteArray head = m_file.peek(3);
    if (head.startsWith("\xEF\xBB\xBF")) {
        m_utf8Bom = true;
        m_file.read(3);
    } else if (head.startsWith("\xFF\xFE")) {
        m_utf16 = QStringDecoder(QStringDecoder::Utf16LE);
        m_file.read(2);
    } else if (head.startsWith("\xFE\xFF")) {
        m_utf16 = QStringDecoder(QStringDecoder::Utf16BE);
        m_file.read(2);
    }
}

QString ImportTextFile::decode8Bit(QByteArray bytes) const
{
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    if (m_utf8Bom)
        return QString::fromUtf8(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? DecodeWindows1252(bytes) : text;
}

bool ImportTextFile::readLine(QString &line)
{
    if (m_utf16.isValid())
        return readUtf16Line(line);
    if (m_file.atEnd())
        return false;
    const QByteArray bytes = m_file.readLine();
    if (bytes.isEmpty())
        throw VelmoraError(u"Datei %1 kann nicht gelesen werden: %2"_s.arg(m_file.fileName(), SystemTextInGerman(m_file.errorString())));
    line = decode8Bit(bytes);
    return true;
}

bool ImportTextFile::readUtf16Line(QString &line)
{
    for (;;) {
        const qsizetype end = m_pending.indexOf(u'\n');
        if (end >= 0) {
            line = stripLineEnd(m_pending.left(end + 1));
            m_pending.remove(0, end + 1);
            return true;
        }
        if (m_file.atEnd()) {
            if (m_pending.isEmpty())
                return false;
            line = stripLineEnd(m_pending);
            m_pending.clear();
            return true;
        }
        m_pending += m_utf16.decode(m_file.read(1 << 16));
    }
}
