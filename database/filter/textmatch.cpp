#include "database/filter/textmatch.h"

namespace {

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

inline char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Wildcard match with one back-tracking point: linear for patterns with a
// single "%", and never worse than text length times pattern length.
template<typename Text, typename Equal>
bool wildcardMatch(const Text &text, const Text &pattern, Equal equal)
{
    const qsizetype n = text.size();
    const qsizetype m = pattern.size();
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (t < n) {
        if (p < m && pattern[p] == '%') {
            starP = p++;
            starT = t;
        } else if (p < m && (pattern[p] == '_' || equal(text[t], pattern[p]))) {
            ++t;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < m && pattern[p] == '%')
        ++p;
    return p == m;
}

} // namespace

namespace TextMatch {

QString fold(QStringView text)
{
    return text.toString().toCaseFolded();
}

int compare(QStringView a, QStringView b)
{
    const int result = QStringView(fold(a)).compare(fold(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool like(QStringView text, QStringView pattern)
{
    const QString foldedText = fold(text);
    const QString foldedPattern = fold(pattern);
    return wildcardMatch(QStringView(foldedText), QStringView(foldedPattern),
                         [](QChar a, QChar b) { return a == b; });
}

int compareUtf8(QByteArrayView a, QByteArrayView b)
{
    if (!isAscii(a) || !isAscii(b))
        return compare(QString::fromUtf8(a), QString::fromUtf8(b));
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char x = lowerAscii(a[i]);
        const char y = lowerAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool likeUtf8(QByteArrayView text, QByteArrayView pattern)
{
    if (!isAscii(text) || !isAscii(pattern))
        return like(QString::fromUtf8(text), QString::fromUtf8(pattern));
    return wildcardMatch(text, pattern,
                         [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

} // namespace TextMatch
