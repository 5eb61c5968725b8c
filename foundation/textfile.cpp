#include "foundation/textfile.h"

#include "foundation/error.h"
#include "foundation/savefile.h"
#include "foundation/systemtexts.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <cstring>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned bytes map to the C1
// controls of the same value, as the Windows converter does.
constexpr char16_t upperControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

TextEncoding &writeEncoding()
{
    static TextEncoding encoding = TextEncoding::Windows1252;
    return encoding;
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

LineEnd firstLineEnd(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n')
            return LineEnd::Lf;
        if (text.at(i) == u'\r')
            return (i + 1 < text.size() && text.at(i + 1) == u'\n') ? LineEnd::CrLf : LineEnd::Cr;
    }
    return LineEnd::CrLf;
}

// One pass over the text: any of CR LF, CR and LF becomes the wanted end.
QString withLineEnds(const QString &text, LineEnd lineEnd)
{
    const QStringView end = lineEnd == LineEnd::CrLf ? u"\r\n" : lineEnd == LineEnd::Cr ? u"\r" : u"\n";
    QString result;
    result.reserve(text.size() + text.size() / 32);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (c != u'\r' && c != u'\n')
            continue;
        result.append(QStringView(data + runStart, i - runStart));
        result.append(end);
        if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    result.append(QStringView(data + runStart, size - runStart));
    return result;
}

} // namespace

TextEncoding WriteEncoding()
{
    return writeEncoding();
}

void SetWriteEncoding(TextEncoding encoding)
{
    writeEncoding() = encoding;
}

TextFormat WriteFormatFor(const QString &text)
{
    TextFormat format;
    format.encoding = WriteEncoding();
    if (format.encoding == TextEncoding::Windows1252 && !IsWindows1252Encodable(text))
        format.encoding = TextEncoding::Utf8;
    return format;
}

TextFormat KeepFormatFor(const TextFormat &original, const QString &text)
{
    TextFormat format = original;
    if (format.encoding == TextEncoding::Windows1252 && !IsWindows1252Encodable(text))
        format.encoding = TextEncoding::Utf8;
    return format;
}

bool IsWindows1252Encodable(const QString &text)
{
    for (const QChar c : text) {
        if (Windows1252Byte(c.unicode()) < 0)
            return false;
    }
    return true;
}

QChar Windows1252Char(uchar byte)
{
    return QChar((byte >= 0x80 && byte < 0xA0) ? upperControlRange[byte - 0x80] : char16_t(byte));
}

int Windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    static const QHash<char16_t, int> reverse = [] {
        QHash<char16_t, int> map;
        for (int i = 0; i < 32; ++i)
            map.insert(upperControlRange[i], 0x80 + i);
        return map;
    }();
    return reverse.value(c, -1);
}

QString DecodeWindows1252(const QByteArray &bytes)
{
    QString text;
    text.resize(bytes.size());
    QChar *out = text.data();
    for (const char ch : bytes)
        *out++ = Windows1252Char(static_cast<unsigned char>(ch));
    return text;
}

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QByteArray EncodeWindows1252(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    EncodeWindows1252(text, bytes.data());
    return bytes;
}

char *EncodeWindows1252(QStringView text, char *out)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = char(u);
            continue;
        }
        const int b = Windows1252Byte(u);
        *out++ = b < 0 ? '?' : char(b);
    }
    return out;
}

char *EncodeUtf8AsWindows1252(QByteArrayView utf8, char *out)
{
    const auto *in = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = in + utf8.size();
    while (in < end) {
        // ASCII, the bulk of most texts, eight bytes at a time.
        quint64 eight = 0;
        if (end - in >= 8 && (std::memcpy(&eight, in, 8), (eight & 0x8080808080808080u) == 0)) {
            std::memcpy(out, &eight, 8);
            in += 8;
            out += 8;
            continue;
        }
        const unsigned char lead = *in;
        if (lead < 0x80) {
            *out++ = char(lead);
            ++in;
            continue;
        }
        // Windows-1252 holds nothing beyond U+FFFF, so three bytes at most.
        const int length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
        char32_t code = length == 2 ? lead & 0x1F : lead & 0x0F;
        bool valid = length > 0 && end - in >= length;
        for (int i = 1; valid && i < length; ++i) {
            valid = (in[i] & 0xC0) == 0x80;
            code = (code << 6) | (in[i] & 0x3F);
        }
        valid = valid && code >= (length == 2 ? 0x80u : 0x800u);
        const int byte = valid ? Windows1252Byte(char16_t(code)) : -1;
        if (byte < 0)
            return nullptr;
        *out++ = char(byte);
        in += length;
    }
    return out;
}

bool AppendWindows1252(QByteArrayView utf8, QByteArray &out)
{
    const qsizetype start = out.size();
    out.resize(start + utf8.size());
    const char *end = EncodeUtf8AsWindows1252(utf8, out.data() + start);
    out.truncate(end ? end - out.constData() : start);
    return end != nullptr;
}

QString DecodeText(const QByteArray &bytes, TextFormat *format)
{
    TextFormat found;
    QString text;
    // Only the first mark is the byte-order mark; a second one is text.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        found.encoding = TextEncoding::Utf8;
        found.bom = true;
        text = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        found.encoding = TextEncoding::Utf16LE;
        found.bom = true;
        text = QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::ConvertInitialBom)(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        found.encoding = TextEncoding::Utf16BE;
        found.bom = true;
        text = QStringDecoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::ConvertInitialBom)(bytes.mid(2));
    } else if (isValidUtf8(bytes)) {
        // Pure ASCII is valid UTF-8 too, but then Windows-1252 is the same
        // text and stays the format to write back.
        found.encoding = IsAscii(bytes) ? TextEncoding::Windows1252 : TextEncoding::Utf8;
        text = QString::fromUtf8(bytes);
    } else {
        found.encoding = TextEncoding::Windows1252;
        text = DecodeWindows1252(bytes);
    }
    found.lineEnd = firstLineEnd(text);
    if (format)
        *format = found;
    return text;
}

QByteArray EncodeText(const QString &text, const TextFormat &format)
{
    const QString lines = withLineEnds(text, format.lineEnd);
    switch (format.encoding) {
    case TextEncoding::Windows1252:
        return EncodeWindows1252(lines);
    case TextEncoding::Utf8:
        return (format.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + lines.toUtf8();
    case TextEncoding::Utf16LE:
        return QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(lines));
    case TextEncoding::Utf16BE:
        return QByteArray("\xFE\xFF") + QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(lines));
    }
    return {};
}

QString ReadTextFile(const QString &fileName, TextFormat *format)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw VelmoraError(u"Datei %1 kann nicht geladen werden: %2"_s.arg(fileName, SystemTextInGerman(file.errorString())));
    return DecodeText(file.readAll(), format);
}

void WriteTextFile(const QString &fileName, const QString &text, const TextFormat &format)
{
    SaveFile(fileName, EncodeText(text, format));
}

void WriteTextFile(const QString &fileName, const QString &text)
{
    WriteTextFile(fileName, text, WriteFormatFor(text));
}

bool WriteTextFile(const QByteArray &bytes, const QString &fileName, bool append)
{
    if (!append || !QFile::exists(fileName)) {
        SaveFile(fileName, bytes);
        return true;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size()
        || !file.flush())
        throw VelmoraError(u"Datei %1 kann nicht gesichert werden: %2"_s.arg(fileName, SystemTextInGerman(file.errorString())));
    return true;
}
