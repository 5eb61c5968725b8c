#include "database/dbmod/xlsxtext.h"

#include "foundation/texts.h"

#include <array>

namespace {

// Bytes a cell text takes as they are.
constexpr std::array<bool, 256> plainBytes()
{
    std::array<bool, 256> plain{};
    for (int c = 0x20; c <= 0x7F; ++c)
        plain[size_t(c)] = c != '&' && c != '<' && c != '>' && c != '_';
    plain['\t'] = true;
    plain['\n'] = true;
    return plain;
}
constexpr std::array<bool, 256> PlainByte = plainBytes();

bool isHexDigit(char c)
{
    return HexDigitValue(char16_t(static_cast<unsigned char>(c))) >= 0;
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at text[at] (of 2 to 4 bytes), or 0.
size_t sequenceLength(const unsigned char *text, size_t at, size_t size)
{
    const unsigned char lead = text[at];
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;   // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > size || text[at + 1] < low || text[at + 1] > high)
        return 0;
    for (size_t next = at + 2; next < at + length; ++next) {
        if (!isContinuation(text[next]))
            return 0;
    }
    return length;
}

void appendCode(std::string &out, unsigned code)
{
    static const char digits[] = "0123456789ABCDEF";
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(code >> shift) & 0xF];
    out += '_';
}

} // namespace

bool AppendXlsxCellText(std::string &out, std::string_view text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const size_t size = text.size();
    bool repaired = false;
    size_t at = 0;
    while (at < size) {
        size_t run = at;
        while (run < size && PlainByte[bytes[run]])
            ++run;
        if (run > at) {
            out.append(text.data() + at, run - at);
            at = run;
            continue;
        }
        const unsigned char c = bytes[at];
        if (c >= 0x80) {
            const size_t length = sequenceLength(bytes, at, size);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                repaired = true;
                ++at;
            } else if (length == 3 && c == 0xEF && bytes[at + 1] == 0xBF && bytes[at + 2] >= 0xBE) {
                appendCode(out, 0xFFC0u | (bytes[at + 2] & 0x3Fu));   // U+FFFE, U+FFFF
                at += 3;
            } else {
                out.append(text.data() + at, length);
                at += length;
            }
        } else if (c == '&') {
            out += "&amp;";
            ++at;
        } else if (c == '<') {
            out += "&lt;";
            ++at;
        } else if (c == '>') {
            out += "&gt;";
            ++at;
        } else if (c == '_') {
            // Whatever follows, as the code of a control character written next begins with "_".
            const bool looksLikeCode = at + 5 < size && text[at + 1] == 'x' && isHexDigit(text[at + 2])
                && isHexDigit(text[at + 3]) && isHexDigit(text[at + 4]) && isHexDigit(text[at + 5]);
            out += looksLikeCode ? "_x005F_" : "_";
            ++at;
        } else if (c == '\r' && at + 1 < size && bytes[at + 1] == '\n') {
            ++at;
        } else {
            appendCode(out, c);
            ++at;
        }
    }
    return repaired;
}

size_t XlsxCellTextLength(QByteArrayView text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const size_t size = size_t(text.size());
    // Counted in UTF-16 units, as the spreadsheet counts them: a character
    // beyond the 16-bit plane (4 bytes of UTF-8) takes two.
    size_t units = 0;
    for (size_t at = 0; at < size;) {
        const size_t length = bytes[at] >= 0x80 ? sequenceLength(bytes, at, size) : 1;
        if (!(bytes[at] == '\r' && at + 1 < size && bytes[at + 1] == '\n'))
            units += length == 4 ? 2 : 1;
        at += length == 0 ? 1 : length;
    }
    return units;
}

