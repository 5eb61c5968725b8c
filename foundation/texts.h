#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <optional>

// Small rules for the short texts the suite keeps its configuration in:
// separated lists, yes/no words, loosely typed numbers and dates, and a few
// encodings. All positions are 1-based character positions; 0 means "none".

// Lists: items separated by a separator text; an empty separator means the
// one DetectSeparator guesses.

// With candidates: the first of its characters that occurs in text, else its
// first character. Without: tab over ";" over "|" over "<br>" over ","; tab
// when none occurs.
QString DetectSeparator(const QString &text, const QString &candidates = QString());
// Removes the first item and its separator from list and returns the item;
// without the separator the whole list is the item and list becomes empty.
QString CutItem(QString &list, const QString &sep = QStringLiteral(","));
// The n-th item (from 1); empty for n < 1 or a list with fewer items.
QString ItemAt(const QString &list, const QString &sep, int n);
// The list without its n-th item; leading empty items are dropped.
QString ListWithout(const QString &list, const QString &sep, int n);
// Whether word is an element of the comma list; blanks are significant.
bool InList(const QString &word, const QString &list, bool ignoreCase = false);
// Copies the lines of section name of source to target; false when the
// section header is missing.
bool ReadIniSection(const QStringList &source, QStringList &target, const QString &name,
                    bool keepBlank = false, bool clear = true);

// Texts.
QString ReplaceAll(const QString &text, const QString &find, const QString &replacement,
                   bool ignoreCase = false);
void ReplaceAllIn(QString &text, const QString &find, const QString &replacement,
                  bool ignoreCase = false);
// Deletes find until none is left, so joined halves are deleted as well.
QString RemoveAll(const QString &text, const QString &find);
int PosNoCase(const QString &find, const QString &text);
// Like PosNoCase without searching the first skip characters; the result is
// still a position in the whole text.
int PosNoCaseFrom(const QString &find, const QString &text, int skip);
int LastPosNoCase(const QString &find, const QString &text);
// Strips repeated sep from the start (exact) and then from the end (any case).
QString TrimSeparator(const QString &text, const QString &sep);
// Removes up to max spans (0 = all) from opening to the next closing text;
// closingPair such as "<>" gives the opening's first character and the closing.
QString RemoveEnclosed(const QString &text, const QString &opening, int max,
                       const QString &closingPair);
QString PadRight(const QString &text, int width, QChar fill = QLatin1Char(' '));
// Shortens a long path to head, "\...\" (or "/.../") and its last parts.
QString ShortenPath(const QString &path, int max);
// True for an empty text.
bool IsDigits(const QString &text);
// Writes number (not negative) to out with exactly digits digits, leading
// zeros included; returns the end. For dates written by the million.
template <typename Char>
Char *PutDigits(Char *out, int number, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = Char('0' + number % 10);
        number /= 10;
    }
    return out + digits;
}
// Raises the general error with message.
[[noreturn]] void RaiseMessage(const QString &message);

// Value conversions.

// The leading integer: "12abc" gives 12, "abc" and "" give 0.
int StrToIntLoose(const QString &text);
// Yes-words "j,ja,o,oui,y,yes,w,wahr,x,true,an,on" (any case) or a non-zero
// leading number.
bool IsYes(const QString &text);
// The first item of list for true, the second for false; empty list "1,0".
QString YesNoItem(bool flag, const QString &list = QString());
// Comma or point as decimal mark: without a point, commas are decimal marks,
// with one they are grouping marks; "'" is a grouping mark. Unparsable gives 0.
double StrToFloatLoose(const QString &text);
// Like StrToFloatLoose, also accepting the locale's decimal separator.
double StrToFloatLocal(const QString &text);
// The number of a whole text read by the rules of StrToFloatLocal, blanks
// around it allowed; nullopt when anything is left over ("3.5 kg", and
// "1.234,56", which those rules would cut to 1.234), or for no number.
std::optional<double> NumberOfText(const QString &text);
// A number as a user types it, German ("1.234,5", "7,75", "1.234"), Swiss
// ("1'234.50") or with a point ("12.5", "1e5"), as digits with "." as
// decimal mark and no grouping ("1234.5"); nullopt for anything else
// ("12x", "1.2.3", "1.23,4" with groups not of three). A single point or
// comma is the decimal mark, unless it is the locale's grouping mark with
// three digits after it.
std::optional<QString> TypedNumberText(QStringView text);
// A text of digits with an optional sign read exactly; nullopt for any
// other text and beyond 64 bits.
std::optional<qint64> WholeNumberOfText(QStringView text);
// The line end a text uses: CR LF, else a lone CR, else LF.
QString LineEndOf(const QString &text);
// The text with each CR LF and lone CR as LF, as a text box shows it.
QString WithLineFeeds(const QString &text);
// Two decimals with a point and no grouping; zero gives "0.00".
QString FormatAmount(double number);
QString FormatAmountText(const QString &text);
// Dates in digits ("5.3.24", "5/3/2024", "2024-03-05") follow the locale's
// day and month order when they use its mark, whatever the year's length;
// "." is otherwise day.month.year, "/" month/day/year and "-" year-month-day,
// and a year of one or two digits falls into the fifty years around today.
// Other texts go to the locale's parser. A null date when nothing reads.
QDate StrToDateLoose(const QString &text);
QTime StrToTimeLoose(const QString &text);
QDateTime StrToDateTimeLoose(const QString &text);
// How StrToDateTimeLoose reads a text (no blank around it): a date in
// digits alone or followed by one blank and "H:mm" or "H:mm:ss" (Digits,
// date and time read, midnight without a time), a date in digits with a
// time of another form after the blank (OtherTime, date read), or neither
// (None). The date read is invalid when its digits name no day.
enum class DigitDateTimeForm { None, Digits, OtherTime };
DigitDateTimeForm ReadDigitDateTime(QStringView text, QDate &date, QTime &time);
// Text of a value; empty for null and for values without a text form.
QString VarToStrSafe(const QVariant &value);

// Encodings.

// Percent-encoding of 8-bit text: ASCII letters, digits and *-./:@_{} stay.
QByteArray UrlEncode(const QByteArray &bytes, bool spaceAsPlus);
QString UrlEncodeUmlauts(const QString &text);
// mode >= 0 encodes umlauts, >= 1 also < > " and blanks, >= 2 also line
// breaks as <br>; mode < 0 decodes umlauts, <= -2 also < > " and blanks.
QString HtmlEntities(const QString &text, int mode);
QString BinToHexText(const QByteArray &bytes);
// The value of a hexadecimal digit; -1 for any other character.
int HexDigitValue(char16_t c);
// Optional "0x"; whole digit pairs only; stops at the first pair that is not
// hexadecimal.
QByteArray HexTextToBin(const QString &text);
