#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <QStringList>

#include <string>

// Text comparison for filters, shared by the in-memory evaluator and the
// SQLite functions so both give the same records: letter case is ignored for
// every letter (umlauts included), "%" matches any run of characters and "_"
// exactly one.
namespace TextMatch {

QString fold(QStringView text);

// Three-way comparison without regard to letter case.
int compare(QStringView a, QStringView b);
bool like(QStringView text, QStringView pattern);

// The same on UTF-8, as SQLite hands values over.
int compareUtf8(QByteArrayView a, QByteArrayView b);
bool likeUtf8(QByteArrayView text, QByteArrayView pattern);

// A pattern folded once, for matching it against many texts.
struct FoldedPattern
{
    std::u32string codePoints;
    // Some letter of it lies beyond ASCII, so no pure ASCII text matches it.
    bool beyondAscii = false;
    // The pattern as ASCII bytes, when it is pure ASCII.
    QByteArray ascii;
};
FoldedPattern foldPattern(QByteArrayView utf8);
bool likeUtf8(QByteArrayView text, const FoldedPattern &pattern);

// The spellings of the beginning of text that an ASCII-only case-blind
// comparison (SQLite's NOCASE) must try so as to find every text that
// begins like it without regard to case: each code point in turn with every
// other one of the same folding, letters A to Z in lower case. It stops
// before the spellings would exceed limit; whole says whether they cover all
// of text.
QStringList caseSpellings(QStringView text, int limit, bool &whole);
// Whether a like() that ignores the case of A to Z alone (SQLite's own LIKE)
// matches exactly what like() matches with pattern: it is ASCII, none of its
// letters is the folding of a letter beyond ASCII (as "k" is of the Kelvin
// sign's), and it has no "_", which the two count differently in bad UTF-8.
bool asciiLikeAgrees(QStringView pattern);

} // namespace TextMatch
