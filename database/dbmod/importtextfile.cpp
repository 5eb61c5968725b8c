#include "database/dbmod/importtextfile.h"

#include "foundation/error.h"
#include "foundation/textfile.h"
#include "foundation/systemtexts.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ChunkSize = 1 << 16;
// What a too long line keeps to show the user which one it was.
constexpr qsizetype ShownStart = 80;

// Where the first CR or LF of text is; -1 when it holds none.
qsizetype lineBreakIn(QByteArrayView text)
{
    if (text.isEmpty())
        return -1;
    const char *data = text.data();
    const auto *lf = static_cast<const char *>(std::memchr(data, '\n', size_t(text.size())));
    const qsizetype before = lf ? lf - data : text.size();
    const auto *cr = before > 0 ? static_cast<const char *>(std::memchr(data, '\r', size_t(before))) : nullptr;
    return cr ? cr - data : lf ? lf - data : -1;
}

qsizetype lineBreakIn(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n' || text.at(i) == u'\r')
            return i;
    }
    return -1;
}

// The line end that starts at end of text: CR LF, CR or LF.
template <typename View>
QString lineEndAt(View text, qsizetype end)
{
    if (text.at(end) == u'\n')
        return u"\n"_s;
    return end + 1 < text.size() && text.at(end + 1) == u'\n' ? u"\r\n"_s : u"\r"_s;
}

// Whether the line break found at end (-1 for none) is whole: a CR at the
// end of what is read may be the first half of a CR LF.
template <typename View>
bool wholeLineBreakAt(View text, qsizetype end, bool ended)
{
    return end >= 0 && (end + 1 < text.size() || text.at(end) == u'\n' || ended);
}

// Whether text holds half a surrogate pair, which Qt's UTF-16 decoder lets
// through and no database stores.
bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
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

QString ImportTextFile::encodingName() const
{
    return m_utf16.isValid() ? u"UTF-16"_s : m_utf8Bom ? u"UTF-8"_s : QString();
}

QString ImportTextFile::decode8Bit(QByteArrayView bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    if (m_utf8Bom) {
        QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = strict(bytes);
        m_damaged = strict.hasError();
        return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? DecodeWindows1252(bytes.toByteArray()) : text;
}

bool ImportTextFile::fill()
{
    m_bytes.remove(0, m_at);
    m_at = 0;
    const qsizetype kept = m_bytes.size();
    m_bytes.resize(kept + ChunkSize);
    const qint64 read = m_file.read(m_bytes.data() + kept, ChunkSize);
    if (read < 0)
        throw VelmoraError(u"Datei %1 kann nicht gelesen werden: %2"_s.arg(m_file.fileName(), SystemTextInGerman(m_file.errorString())));
    m_bytes.resize(kept + read);
    return read > 0;
}

bool ImportTextFile::fillUtf16()
{
    const QByteArray bytes = m_file.read(ChunkSize);
    if (bytes.isEmpty() && m_file.error() != QFileDevice::NoError)
        throw VelmoraError(u"Datei %1 kann nicht gelesen werden: %2"_s.arg(m_file.fileName(), SystemTextInGerman(m_file.errorString())));
    m_pending += m_utf16.decode(bytes);
    m_utf16Errors = m_utf16Errors || m_utf16.hasError();
    return !bytes.isEmpty();
}

bool ImportTextFile::readLine(QString &line)
{
    m_tooLong = false;
    m_damaged = false;
    if (!m_utf16.isValid())
        return read8BitLine(line);
    const bool read = readUtf16Line(line);
    // The decoder says only that it met invalid units, not where: the lines
    // that show a replacement character since then are the ones.
    m_damaged = read && ((m_utf16Errors && line.contains(QChar::ReplacementCharacter)) || hasLoneSurrogate(line));
    return read;
}

QString ImportTextFile::shown8Bit(QByteArrayView line)
{
    if (line.size() <= MaxLineBytes)
        return decode8Bit(line);
    m_tooLong = true;
    return decode8Bit(line.first(ShownStart)) + u'…';
}

bool ImportTextFile::read8BitLine(QString &line)
{
    // What is searched already holds no line end, so a long line costs one pass.
    qsizetype searched = 0;
    for (;;) {
        const QByteArrayView rest = QByteArrayView(m_bytes).sliced(m_at);
        qsizetype end = lineBreakIn(rest.sliced(searched));
        if (end >= 0)
            end += searched;
        if (wholeLineBreakAt(rest, end, m_ended)) {
            line = shown8Bit(rest.first(end));
            m_lineEnd = lineEndAt(rest, end);
            m_at += end + m_lineEnd.size();
            return true;
        }
        if (m_ended) {
            m_lineEnd.clear();
            if (rest.isEmpty())
                return false;
            line = shown8Bit(rest);
            m_at = m_bytes.size();
            return true;
        }
        searched = end >= 0 ? end : rest.size();
        if (rest.size() > MaxLineBytes) {
            line = shown8Bit(rest);
            skip8BitLine();
            return true;
        }
        m_ended = !fill();
    }
}

void ImportTextFile::skip8BitLine()
{
    m_tooLong = true;
    m_bytes.clear();
    m_at = 0;
    for (;;) {
        const qsizetype end = lineBreakIn(QByteArrayView(m_bytes));
        if (wholeLineBreakAt(QByteArrayView(m_bytes), end, m_ended)) {
            m_lineEnd = lineEndAt(QByteArrayView(m_bytes), end);
            m_at = end + m_lineEnd.size();
            return;
        }
        if (m_ended) {
            m_lineEnd.clear();
            m_bytes.clear();
            return;
        }
        // Only a CR that may begin a CR LF is kept of what is passed over.
        m_bytes = end >= 0 ? m_bytes.sliced(end) : QByteArray();
        m_ended = !fill();
    }
}

bool ImportTextFile::readUtf16Line(QString &line)
{
    qsizetype searched = 0;
    for (;;) {
        qsizetype end = lineBreakIn(QStringView(m_pending).sliced(searched));
        if (end >= 0)
            end += searched;
        if (wholeLineBreakAt(QStringView(m_pending), end, m_ended)) {
            m_tooLong = end * 2 > MaxLineBytes;
            line = m_tooLong ? m_pending.left(ShownStart) + u'…' : m_pending.left(end);
            m_lineEnd = lineEndAt(QStringView(m_pending), end);
            m_pending.remove(0, end + m_lineEnd.size());
            return true;
        }
        if (m_ended) {
            m_lineEnd.clear();
            if (m_pending.isEmpty())
                return false;
            line = m_pending;
            m_pending.clear();
            return true;
        }
        searched = end >= 0 ? end : m_pending.size();
        if (m_pending.size() * 2 > MaxLineBytes) {
            line = m_pending.left(ShownStart) + u'…';
            skipUtf16Line();
            return true;
        }
        m_ended = !fillUtf16();
    }
}

void ImportTextFile::skipUtf16Line()
{
    m_tooLong = true;
    m_pending.clear();
    for (;;) {
        const qsizetype end = lineBreakIn(QStringView(m_pending));
        if (wholeLineBreakAt(QStringView(m_pending), end, m_ended)) {
            m_lineEnd = lineEndAt(QStringView(m_pending), end);
            m_pending.remove(0, end + m_lineEnd.size());
            return;
        }
        if (m_ended) {
            m_lineEnd.clear();
            m_pending.clear();
            return;
        }
        m_pending = end >= 0 ? m_pending.sliced(end) : QString();
        m_ended = !fillUtf16();
    }
}
