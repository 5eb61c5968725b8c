#include "database/filter/textmatch.h"

#include <QChar>
#include <QHash>

#include <algorithm>
#include <string>

namespace {

inline char32_t foldCodePoint(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// Hands out the code points of a text one at a time, so that a comparison
// can stop at the first difference without decoding the rest.
class Utf16Reader
{
public:
    explicit Utf16Reader(QStringView text) : m_text(text) {}

    bool next(char32_t &c)
    {
        const qsizetype size = m_text.size();
        if (m_at >= size)
            return false;
        c = m_text[m_at++].unicode();
        if (QChar::isHighSurrogate(c) && m_at < size && m_text[m_at].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), m_text[m_at++].unicode());
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

// Malformed sequences read as U+FFFD, one for each byte that starts none.
class Utf8Reader
{
public:
    explicit Utf8Reader(QByteArrayView text)
        : m_bytes(reinterpret_cast<const unsigned char *>(text.data())), m_size(text.size())
    {
    }

    bool next(char32_t &c)
    {
        if (m_at >= m_size)
            return false;
        const unsigned char lead = m_bytes[m_at];
        if (lead < 0x80) {
            c = lead;
            ++m_at;
            return true;
        }
        int length = 0;
        c = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
        }
        bool valid = length > 0 && m_at + length <= m_size;
        for (int k = 1; valid && k < length; ++k) {
            if ((m_bytes[m_at + k] & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (m_bytes[m_at + k] & 0x3F);
        }
        if (!valid) {
            c = 0xFFFD;
            ++m_at;
            return true;
        }
        m_at += length;
        return true;
    }

private:
    const unsigned char *m_bytes;
    qsizetype m_size;
    qsizetype m_at = 0;
};

Utf16Reader readerOf(QStringView text)
{
    return Utf16Reader(text);
}

Utf8Reader readerOf(QByteArrayView text)
{
    return Utf8Reader(text);
}

template<typename Text>
void appendFolded(Text text, std::u32string &out)
{
    out.clear();
    out.reserve(size_t(text.size()));
    auto reader = readerOf(text);
    char32_t c = 0;
    while (reader.next(c))
        out.push_back(foldCodePoint(c));
}

// Folds as it goes and stops at the first difference: comparing a long
// text with many others costs what their common beginnings cost.
template<typename Text>
int compareFolded(Text a, Text b)
{
    auto left = readerOf(a);
    auto right = readerOf(b);
    char32_t x = 0;
    char32_t y = 0;
    for (;;) {
        const bool moreLeft = left.next(x);
        const bool moreRight = right.next(y);
        if (!moreLeft || !moreRight)
            return moreLeft ? 1 : (moreRight ? -1 : 0);
        x = foldCodePoint(x);
        y = foldCodePoint(y);
        if (x != y)
            return x < y ? -1 : 1;
    }
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Folded code points, or ASCII bytes folded as they are read.
inline char32_t foldedAt(const std::u32string &text, size_t i)
{
    return text[i];
}

inline char32_t foldedAt(QByteArrayView text, size_t i)
{
    return foldCodePoint(static_cast<unsigned char>(text[qsizetype(i)]));
}

// Wildcard match with one back-tracking point: linear for patterns with a
// single "%", and never worse than text length times pattern length.
template<typename Text>
bool wildcardMatch(const Text &text, const Text &pattern)
{
    const size_t n = size_t(text.size());
    const size_t m = size_t(pattern.size());
    size_t t = 0;
    size_t p = 0;
    size_t starP = std::u32string::npos;
    size_t starT = 0;
    while (t < n) {
        const char32_t wanted = p < m ? foldedAt(pattern, p) : 0;
        if (p < m && wanted == U'%') {
            starP = p++;
            starT = t;
        } else if (p < m && (wanted == U'_' || wanted == foldedAt(text, t))) {
            ++t;
            ++p;
        } else if (starP != std::u32string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < m && foldedAt(pattern, p) == U'%')
        ++p;
    return p == m;
}

// Reused between calls: the SQLite functions run once per row.
struct Buffers
{
    std::u32string a;
    std::u32string b;
};

Buffers &buffers()
{
    thread_local Buffers instance;
    return instance;
}

// Folds both texts into the reused buffers and hands them to test.
template<typename Text, typename Test>
auto foldedBoth(Text a, Text b, Test test)
{
    Buffers &buffer = buffers();
    appendFolded(a, buffer.a);
    appendFolded(b, buffer.b);
    return test(buffer.a, buffer.b);
}

} // namespace

namespace TextMatch {

QString fold(QStringView text)
{
    std::u32string folded;
    appendFolded(text, folded);
    return QString::fromUcs4(folded.data(), qsizetype(folded.size()));
}

int compare(QStringView a, QStringView b)
{
    return compareFolded(a, b);
}

bool like(QStringView text, QStringView pattern)
{
    return foldedBoth(text, pattern, wildcardMatch<std::u32string>);
}

int compareUtf8(QByteArrayView a, QByteArrayView b)
{
    return compareFolded(a, b);
}

bool likeUtf8(QByteArrayView text, QByteArrayView pattern)
{
    return foldedBoth(text, pattern, wildcardMatch<std::u32string>);
}

FoldedPattern foldPattern(QByteArrayView utf8)
{
    FoldedPattern pattern;
    appendFolded(utf8, pattern.codePoints);
    for (const char32_t c : pattern.codePoints) {
        if (c >= 0x80)
            pattern.beyondAscii = true;
    }
    if (!pattern.beyondAscii) {
        for (const char32_t c : pattern.codePoints)
            pattern.ascii.append(char(c));
    }
    return pattern;
}

bool likeUtf8(QByteArrayView text, const FoldedPattern &pattern)
{
    // Folding keeps ASCII text ASCII: such a text is matched on its bytes.
    if (isAscii(text)) {
        if (pattern.beyondAscii)
            return false;
        return wildcardMatch(text, QByteArrayView(pattern.ascii));
    }
    Buffers &buffer = buffers();
    appendFolded(text, buffer.a);
    return wildcardMatch(buffer.a, pattern.codePoints);
}

namespace {

// The code points beyond ASCII that fold like another, by their folding.
// Case folding ends below U+20000.
const QHash<char32_t, std::u32string> &foldingClasses()
{
    static const QHash<char32_t, std::u32string> classes = [] {
        QHash<char32_t, std::u32string> all;
        for (char32_t c = 0x80; c < 0x20000; ++c) {
            const char32_t folded = foldCodePoint(c);
            if (folded != c) {
                std::u32string &members = all[folded];
                if (members.empty())
                    members.push_back(folded);
                members.push_back(c);
            }
        }
        return all;
    }();
    return classes;
}

} // namespace

QStringList caseSpellings(QStringView text, int limit, bool &whole)
{
    QStringList spellings{QString()};
    Utf16Reader reader(text);
    char32_t c = 0;
    whole = true;
    while (reader.next(c)) {
        const char32_t folded = foldCodePoint(c);
        const auto found = foldingClasses().constFind(folded);
        const std::u32string members = found == foldingClasses().cend() ? std::u32string(1, folded) : *found;
        if (spellings.size() * qsizetype(members.size()) > limit) {
            whole = false;
            break;
        }
        QStringList longer;
        for (const QString &spelling : std::as_const(spellings)) {
            for (const char32_t member : members) {
                // NOCASE takes A to Z as a to z itself.
                const char32_t spelt = member < 0x80 ? foldCodePoint(member) : member;
                longer.append(spelling + QString::fromUcs4(&spelt, 1));
            }
        }
        longer.removeDuplicates();
        spellings = longer;
    }
    return spellings;
}

bool asciiLikeAgrees(QStringView pattern)
{
    return std::all_of(pattern.cbegin(), pattern.cend(), [](QChar c) {
        return c.unicode() < 0x80 && c != u'_' && !foldingClasses().contains(foldCodePoint(c.unicode()));
    });
}

} // namespace TextMatch
