#include "foundation/texts.h"

#include "foundation/error.h"
#include "foundation/textfile.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

Qt::CaseSensitivity caseOf(bool ignoreCase)
{
    return ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

QString separatorFor(const QString &list, const QString &sep)
{
    return sep.isEmpty() ? DetectSeparator(list) : sep;
}

// Length of the longest prefix of text (after leading blanks) that reads as a
// decimal number with '.' as the decimal mark; 0 when none does.
int numberPrefixLength(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    int digits = 0;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == u'.') {
        int j = i + 1;
        while (j < n && text.at(j).unicode() >= '0' && text.at(j).unicode() <= '9') {
            ++j;
            ++digits;
        }
        i = j;
    }
    if (digits == 0)
        return 0;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        int j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        const int start = j;
        while (j < n && text.at(j).unicode() >= '0' && text.at(j).unicode() <= '9')
            ++j;
        if (j > start)
            i = j;
    }
    return i;
}

double parsePointNumber(const QString &text)
{
    const int length = numberPrefixLength(text);
    if (length == 0)
        return 0;
    bool ok = false;
    const double value = text.left(length).trimmed().toDouble(&ok);
    return ok ? value : 0;
}

// A year written with one or two digits lies in the hundred years from
// fifty years before today on, as the desktop's date input reads it.
int windowYear(int year)
{
    const int current = QDate::currentDate().year();
    year += 1900;
    while (year < current - 50)
        year += 100;
    return year;
}

QDate applyCenturyWindow(QDate date, const QString &format)
{
    if (!date.isValid() || format.contains("yyyy"_L1) || !format.contains("yy"_L1))
        return date;
    return QDate(windowYear(date.year() % 100), date.month(), date.day());
}

// Where day, month and year stand in the locale's short date format (0 to
// 2) and the mark between them.
struct DateOrder
{
    int day = 0;
    int month = 1;
    int year = 2;
    QChar separator = u'.';
};

DateOrder readDateOrder(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    DateOrder order;
    int place[3] = {-1, -1, -1};   // day, month, year
    int next = 0;
    QChar separator;
    for (qsizetype at = 0; at < format.size() && next < 3;) {
        const QChar letter = format.at(at);
        qsizetype end = at;
        while (end < format.size() && format.at(end) == letter)
            ++end;
        // "ddd" and longer name the weekday.
        const int part = letter == u'd' && end - at <= 2 ? 0 : letter == u'M' ? 1 : letter == u'y' ? 2 : -1;
        if (part >= 0 && place[part] < 0)
            place[part] = next++;
        else if (part < 0 && next > 0 && separator.isNull() && !letter.isLetter())
            separator = letter;
        at = end;
    }
    if (next < 3 || separator.isNull())
        return order;
    order.day = place[0];
    order.month = place[1];
    order.year = place[2];
    order.separator = separator;
    return order;
}

const DateOrder &localeDateOrder()
{
    // Comparing locales is cheap; reading the format text is not.
    thread_local QLocale cachedLocale = QLocale::c();
    thread_local DateOrder cached = readDateOrder(cachedLocale);
    const QLocale locale;
    if (locale != cachedLocale) {
        cached = readDateOrder(locale);
        cachedLocale = locale;
    }
    return cached;
}

// The one reading of a date in digits, three items of one to four digits
// between two equal marks. Day and month stand as in the locale's short
// date whenever the mark is the locale's, whatever the year's length; other
// marks read "." as day.month.year, "/" as month/day/year and "-" as
// year-month-day, and a first item of four digits is always the year
// (2024/03/05). A one- or two-digit year goes into the century window.
// nullopt for a text of any other form; an invalid date for one of this
// form that names no day, which no other reading may then take.
std::optional<QDate> digitDate(QStringView text)
{
    int value[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int item = 0;
    QChar separator;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            if (++digits[item] > 4)
                return std::nullopt;
            value[item] = value[item] * 10 + (c.unicode() - u'0');
        } else if (item < 2 && digits[item] > 0 && (separator.isNull() || c == separator)) {
            separator = c;
            ++item;
        } else {
            return std::nullopt;
        }
    }
    if (item != 2 || digits[2] == 0)
        return std::nullopt;
    const DateOrder &locale = localeDateOrder();
    DateOrder order;
    if (digits[0] == 4)
        order = {2, 1, 0, separator};
    else if (separator == locale.separator)
        order = locale;
    else if (separator == u'/')
        order = {1, 0, 2, separator};
    else if (separator == u'-')
        order = {2, 1, 0, separator};
    else if (separator != u'.')
        return std::nullopt;
    if (digits[order.day] > 2 || digits[order.month] > 2 || digits[order.year] == 3)
        return QDate();
    const int year = digits[order.year] == 4 ? value[order.year] : windowYear(value[order.year]);
    if (year == 0)
        return QDate();
    const QDate date(year, value[order.month], value[order.day]);
    return date.isValid() ? date : QDate();
}

// "H:mm" and "H:mm:ss", which the last of the time formats read whatever the
// locale; nullopt for any other text.
std::optional<QTime> digitTime(QStringView text)
{
    const qsizetype size = text.size();
    qsizetype colon = 0;
    while (colon < size && text.at(colon) != u':')
        ++colon;
    if (colon < 1 || colon > 2 || (size != colon + 3 && size != colon + 6))
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    int part = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u':' && (i == colon || i == colon + 3)) {
            ++part;
        } else if (c >= u'0' && c <= u'9') {
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
        } else {
            return std::nullopt;
        }
    }
    const QTime time(parts[0], parts[1], parts[2]);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QDate localeDate(const QString &text)
{
    const QLocale locale;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    // The desktop's date input takes "1.2.13" for "01.02.13"; Qt's "dd" and
    // "MM" want both digits.
    const QString singleDigits = QString(shortFormat).replace("dd"_L1, "d"_L1).replace("MM"_L1, "M"_L1);
    const QString formats[] = {shortFormat, singleDigits, locale.dateFormat(QLocale::LongFormat)};
    for (const QString &format : formats) {
        const QDate date = locale.toDate(text, format);
        if (date.isValid())
            return applyCenturyWindow(date, format);
    }
    return {};
}

QTime localeTime(const QString &text)
{
    const QLocale locale;
    const QString formats[] = {locale.timeFormat(QLocale::ShortFormat),
                               locale.timeFormat(QLocale::LongFormat), u"H:mm:ss"_s,
                               u"H:mm"_s};
    for (const QString &format : formats) {
        const QTime time = locale.toTime(text, format);
        if (time.isValid())
            return time;
    }
    return {};
}

const QString &yesWords()
{
    static const QString words = u"j,ja,o,oui,y,yes,w,wahr,x,true,an,on"_s;
    return words;
}

struct Entity
{
    QString plain;
    QString encoded;
};

const QList<Entity> &umlautEntities()
{
    static const QList<Entity> entities = {
        {u"ä"_s, u"&auml;"_s}, {u"ö"_s, u"&ouml;"_s}, {u"ü"_s, u"&uuml;"_s},
        {u"Ä"_s, u"&Auml;"_s}, {u"Ö"_s, u"&Ouml;"_s}, {u"Ü"_s, u"&Uuml;"_s},
        {u"ß"_s, u"&szlig;"_s}};
    return entities;
}

const QList<Entity> &markupEntities()
{
    static const QList<Entity> entities = {
        {u"<"_s, u"&lt;"_s}, {u">"_s, u"&gt;"_s}, {u"\""_s, u"&quot;"_s}, {u" "_s, u"&nbsp;"_s}};
    return entities;
}

} // namespace

QString DetectSeparator(const QString &text, const QString &candidates)
{
    if (!candidates.isEmpty()) {
        for (const QChar c : candidates) {
            if (text.contains(c))
                return QString(c);
        }
        return QString(candidates.at(0));
    }
    static const QString byPriority[] = {u"\t"_s, u";"_s, u"|"_s, u"<br>"_s, u","_s};
    for (const QString &candidate : byPriority) {
        if (text.contains(candidate))
            return candidate;
    }
    return u"\t"_s;
}

QString CutItem(QString &list, const QString &sep)
{
    const QString separator = separatorFor(list, sep);
    const int pos = list.indexOf(separator);
    QString item;
    if (pos < 0) {
        item = list;
        list.clear();
    } else {
        item = list.left(pos);
        list.remove(0, pos + separator.size());
    }
    return item;
}

QString ItemAt(const QString &list, const QString &sep, int n)
{
    if (n < 1)
        return {};
    const QString separator = separatorFor(list, sep);
    QString rest = list;
    QString item;
    for (int i = 0; i < n; ++i) {
        if (rest.isEmpty())
            return {};
        item = CutItem(rest, separator);
    }
    return item;
}

QString ListWithout(const QString &list, const QString &sep, int n)
{
    const QString separator = separatorFor(list, sep);
    QString rest = list;
    QString result;
    bool started = false;
    for (int i = 1; !rest.isEmpty(); ++i) {
        const QString item = CutItem(rest, separator);
        if (i == n || (!started && item.isEmpty()))
            continue;
        if (started)
            result += separator;
        result += item;
        started = true;
    }
    return result;
}

bool InList(const QString &word, const QString &list, bool ignoreCase)
{
    const QString framedList = u',' + list + u',';
    const QString framedWord = u',' + word + u',';
    return framedList.contains(framedWord, caseOf(ignoreCase));
}

bool ReadIniSection(const QStringList &source, QStringList &target, const QString &name,
                    bool keepBlank, bool clear)
{
    if (clear)
        target.clear();
    const QString header = u'[' + name + u']';
    bool inSection = false;
    bool found = false;
    for (const QString &line : source) {
        if (!inSection) {
            if (line.startsWith(header, Qt::CaseInsensitive)) {
                inSection = true;
                found = true;
            }
            continue;
        }
        if (line.startsWith(u'['))
            break;
        if (keepBlank || !line.trimmed().isEmpty())
            target.append(line);
    }
    return found;
}

QString ReplaceAll(const QString &text, const QString &find, const QString &replacement,
                   bool ignoreCase)
{
    QString result = text;
    ReplaceAllIn(result, find, replacement, ignoreCase);
    return result;
}

void ReplaceAllIn(QString &text, const QString &find, const QString &replacement, bool ignoreCase)
{
    if (!find.isEmpty())
        text.replace(find, replacement, caseOf(ignoreCase));
}

QString RemoveAll(const QString &text, const QString &find)
{
    QString result = text;
    if (find.isEmpty())
        return result;
    for (int pos = result.indexOf(find); pos >= 0; pos = result.indexOf(find))
        result.remove(pos, find.size());
    return result;
}

int PosNoCase(const QString &find, const QString &text)
{
    return PosNoCaseFrom(find, text, 0);
}

int PosNoCaseFrom(const QString &find, const QString &text, int skip)
{
    if (find.isEmpty() || text.isEmpty())
        return 0;
    return int(text.indexOf(find, qMax(skip, 0), Qt::CaseInsensitive)) + 1;
}

int LastPosNoCase(const QString &find, const QString &text)
{
    if (find.isEmpty() || text.isEmpty())
        return 0;
    return int(text.lastIndexOf(find, -1, Qt::CaseInsensitive)) + 1;
}

QString TrimSeparator(const QString &text, const QString &sep)
{
    if (sep.isEmpty() || !text.contains(sep))
        return text;
    QString result = text;
    while (result.startsWith(sep))
        result.remove(0, sep.size());
    while (!result.isEmpty() && result.endsWith(sep, Qt::CaseInsensitive))
        result.chop(sep.size());
    return result;
}

QString RemoveEnclosed(const QString &text, const QString &opening, int max,
                       const QString &closingPair)
{
    if (closingPair.isEmpty())
        return text;
    const QChar first = closingPair.at(0);
    const QString open = opening.startsWith(first) ? opening : first + opening;
    const QString close = closingPair.mid(1);
    QString result = text;
    int removed = 0;
    int from = 0;
    while (max <= 0 || removed < max) {
        const int start = int(result.indexOf(open, from, Qt::CaseInsensitive));
        if (start < 0)
            break;
        const int end = int(result.indexOf(close, start + open.size(), Qt::CaseInsensitive));
        if (end < 0)
            break;
        result.remove(start, end + close.size() - start);
        // The join can complete an opening that begins just before start.
        from = qMax(0, start - int(open.size()) + 1);
        ++removed;
    }
    return result;
}

QString PadRight(const QString &text, int width, QChar fill)
{
    return text.size() >= width ? text : text.leftJustified(width, fill);
}

QString ShortenPath(const QString &path, int max)
{
    if (max <= 4 || path.size() < max)
        return path;
    const QChar sep = path.contains(u'\\') ? u'\\' : u'/';
    // A path without a drive ("/home/...") keeps no head.
    const QString head = (path.size() >= 2 && path.at(1) == u':') ? path.left(2) : QString();
    QString rest = path.mid(path.size() + 6 - max);
    const int next = rest.indexOf(sep);
    if (next >= 0)
        rest.remove(0, next + 1);
    return head + sep + "..."_L1 + sep + rest;
}

bool IsDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

void RaiseMessage(const QString &message)
{
    throw VelmoraError(message);
}

int StrToIntLoose(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < '0' || c > '9')
            break;
        const qint64 next = value * 10 + (c - '0');
        // Digits that overflow end the number, like any other stop character.
        if (next > limit)
            break;
        value = next;
    }
    return int(negative ? -value : value);
}

bool IsYes(const QString &text)
{
    if (text.isEmpty() || text == "0"_L1)
        return false;
    // Imports ask this for every flag: short ASCII texts are lowered in
    // place and looked up among the words.
    static const QList<QByteArray> words = [] {
        QList<QByteArray> list;
        for (const QString &word : yesWords().split(u','))
            list.append(word.toLatin1());
        return list;
    }();
    constexpr qsizetype Room = 8;
    static const qsizetype longest = std::max_element(words.cbegin(), words.cend(), [](const auto &a, const auto &b) {
                                         return a.size() < b.size();
                                     })->size();
    Q_ASSERT(longest <= Room);
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        if (text.size() <= longest) {
            char lower[Room];
            for (qsizetype i = 0; i < text.size(); ++i)
                lower[i] = char(QChar::toLower(text.at(i).unicode()));
            const QByteArrayView word(lower, text.size());
            if (std::any_of(words.cbegin(), words.cend(), [&](const QByteArray &yes) { return yes == word; }))
                return true;
        }
    } else if (!text.contains(u',') && InList(text.toLower(), yesWords())) {
        return true;
    }
    return StrToIntLoose(text) != 0;
}

QString YesNoItem(bool flag, const QString &list)
{
    return ItemAt(list.isEmpty() ? u"1,0"_s : list, QString(), flag ? 1 : 2);
}

double StrToFloatLoose(const QString &text)
{
    QString normalised = text;
    if (!normalised.contains(u'.'))
        normalised.replace(u',', u'.');
    normalised.remove(u',');
    normalised.remove(u'\'');
    return parsePointNumber(normalised);
}

// The text StrToFloatLocal reads a number from, with "." as decimal mark.
QString pointNumberText(const QString &text)
{
    QString normalised = text;
    if (!normalised.contains(u'.'))
        normalised.replace(u',', u'.');
    const QString decimal = QLocale().decimalPoint();
    if (decimal != "."_L1)
        normalised.replace(decimal, "."_L1);
    normalised.remove(u',');
    normalised.remove(u'\'');
    return normalised;
}

double StrToFloatLocal(const QString &text)
{
    // Whole numbers, the most common by far, need none of the rewriting below.
    if (!text.isEmpty() && text.size() <= 15 && IsDigits(text)) {
        qint64 value = 0;
        for (const QChar c : text)
            value = value * 10 + (c.unicode() - u'0');
        return double(value);
    }
    return parsePointNumber(pointNumberText(text));
}

std::optional<double> NumberOfText(const QString &text)
{
    const QString normalised = pointNumberText(text).trimmed();
    if (normalised.isEmpty() || numberPrefixLength(normalised) != normalised.size())
        return std::nullopt;
    bool ok = false;
    const double value = normalised.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

bool isGroupMark(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u' ' || c == u'\u00A0' || c == u'\u202F';
}

// Whether the digits before the decimal mark are grouped by mark in
// threes, the first group of one to three digits.
bool groupedInThrees(QStringView digits, QChar mark)
{
    const QList<QStringView> groups = digits.split(mark);
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3)
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> TypedNumberText(QStringView text)
{
    text = text.trimmed();
    QString sign;
    if (text.startsWith(u'-') || text.startsWith(u'\u2212')) {
        sign = u"-"_s;
        text = text.mid(1);
    } else if (text.startsWith(u'+')) {
        text = text.mid(1);
    }
    QStringView exponent;
    const qsizetype e = std::max(text.indexOf(u'e'), text.indexOf(u'E'));
    if (e >= 0) {
        exponent = text.mid(e + 1);
        text = text.left(e);
        const QStringView digits = exponent.startsWith(u'-') || exponent.startsWith(u'+') ? exponent.mid(1) : exponent;
        if (digits.isEmpty() || !IsDigits(digits.toString()))
            return std::nullopt;
    }
    // Which mark is the decimal one: of a point and a comma the last; a
    // single point or comma alone, unless the locale groups with it and it
    // is followed by exactly three digits ("1.234" is 1234 to a German).
    const qsizetype point = text.lastIndexOf(u'.');
    const qsizetype comma = text.lastIndexOf(u',');
    const QChar localeGroup = QLocale().groupSeparator().size() == 1 ? QLocale().groupSeparator().at(0) : QChar();
    QChar decimal;
    QChar group;
    if (point >= 0 && comma >= 0) {
        decimal = point > comma ? u'.' : u',';
        group = point > comma ? u',' : u'.';
    } else if (point >= 0 || comma >= 0) {
        const QChar mark = point >= 0 ? u'.' : u',';
        const qsizetype at = std::max(point, comma);
        const bool once = text.indexOf(mark) == at;
        const bool threeAfter = text.size() - at - 1 == 3 && exponent.isEmpty();
        if (once && !(mark == localeGroup && threeAfter && at > 0))
            decimal = mark;
        else
            group = mark;
    }
    const qsizetype decimalAt = decimal.isNull() ? -1 : text.indexOf(decimal);
    if (decimalAt >= 0 && text.lastIndexOf(decimal) != decimalAt)
        return std::nullopt;
    QStringView whole = decimalAt < 0 ? text : text.left(decimalAt);
    const QStringView fraction = decimalAt < 0 ? QStringView() : text.mid(decimalAt + 1);
    if (group.isNull()) {
        for (const QChar c : whole) {
            if (isGroupMark(c)) {
                group = c;
                break;
            }
        }
    }
    QString digits = whole.toString();
    if (!group.isNull() && whole.contains(group)) {
        if (!groupedInThrees(whole, group))
            return std::nullopt;
        digits.remove(group);
    }
    if ((digits.isEmpty() && fraction.isEmpty()) || (!digits.isEmpty() && !IsDigits(digits))
        || (!fraction.isEmpty() && !IsDigits(fraction.toString())))
        return std::nullopt;
    QString result = sign + (digits.isEmpty() ? u"0"_s : digits);
    if (!fraction.isEmpty())
        result += u'.' + fraction;
    if (!exponent.isEmpty())
        result += u'e' + exponent;
    return result;
}

std::optional<qint64> WholeNumberOfText(QStringView text)
{
    text = text.trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.mid(1);
    if (text.isEmpty())
        return std::nullopt;
    // Counted towards the negative end, which reaches one further.
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

QString LineEndOf(const QString &text)
{
    return text.contains(u"\r\n"_s) ? u"\r\n"_s : text.contains(u'\r') ? u"\r"_s : u"\n"_s;
}

QString WithLineFeeds(const QString &text)
{
    return QString(text).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

QString FormatAmount(double number)
{
    if (!std::isfinite(number))
        return u"0.00"_s;
    const double rounded = std::round(number * 100.0) / 100.0;
    if (rounded == 0.0)
        return u"0.00"_s;
    return QString::number(rounded, 'f', 2);
}

QString FormatAmountText(const QString &text)
{
    return FormatAmount(StrToFloatLoose(text));
}

QDate StrToDateLoose(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The year of a date in digits ends at a blank ("24.12.2012 10:30").
    const qsizetype blank = trimmed.indexOf(u' ');
    if (const std::optional<QDate> date = digitDate(QStringView(trimmed).left(blank < 0 ? trimmed.size() : blank)))
        return *date;
    return localeDate(trimmed);
}

QTime StrToTimeLoose(const QString &text)
{
    if (const std::optional<QTime> time = digitTime(text))
        return *time;
    const QTime parsed = localeTime(text);
    if (parsed.isValid())
        return parsed;
    return localeTime(ItemAt(text, u" "_s, 2));
}

DigitDateTimeForm ReadDigitDateTime(QStringView text, QDate &date, QTime &time)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return DigitDateTimeForm::None;
    // Searched by hand: the library call costs more than the dozen characters.
    qsizetype blank = -1;
    for (qsizetype i = 0; i < text.size() && blank < 0; ++i) {
        if (text.at(i) == u' ')
            blank = i;
    }
    const std::optional<QDate> read = digitDate(text.left(blank < 0 ? text.size() : blank));
    if (!read)
        return DigitDateTimeForm::None;
    date = *read;
    time = QTime(0, 0);
    if (blank < 0)
        return DigitDateTimeForm::Digits;
    const std::optional<QTime> readTime = digitTime(text.mid(blank + 1));
    if (!readTime)
        return DigitDateTimeForm::OtherTime;
    time = *readTime;
    return DigitDateTimeForm::Digits;
}

QDateTime StrToDateTimeLoose(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const qsizetype blank = trimmed.indexOf(u' ');
    QDate date;
    QTime time;
    switch (ReadDigitDateTime(trimmed, date, time)) {
    case DigitDateTimeForm::Digits:
        return date.isValid() ? QDateTime(date, time) : QDateTime();
    case DigitDateTimeForm::OtherTime:
        if (!date.isValid())
            return {};
        break;
    case DigitDateTimeForm::None:
        break;
    }
    // A date of digits with a time of another form keeps its date.
    if (!date.isValid()) {
        const QLocale locale;
        const QString format = locale.dateTimeFormat(QLocale::ShortFormat);
        const QDateTime parsed = locale.toDateTime(trimmed, format);
        if (parsed.isValid())
            return QDateTime(applyCenturyWindow(parsed.date(), format), parsed.time());
        date = localeDate(blank < 0 ? trimmed : trimmed.left(blank));
        if (!date.isValid())
            return {};
    }
    time = blank < 0 ? QTime(0, 0) : StrToTimeLoose(trimmed.mid(blank + 1).trimmed());
    return QDateTime(date, time.isValid() ? time : QTime(0, 0));
}

QString VarToStrSafe(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QLocale locale;
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return locale.toString(value.toTime(), QLocale::LongFormat);
    case QMetaType::QDateTime:
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::Double:
    case QMetaType::Float: {
        QString number = QString::number(value.toDouble(), 'g', 15);
        return number.replace(u'.', locale.decimalPoint());
    }
    case QMetaType::QByteArray:
        return DecodeWindows1252(value.toByteArray());
    default:
        break;
    }
    return value.canConvert<QString>() ? value.toString() : QString();
}

QByteArray UrlEncode(const QByteArray &bytes, bool spaceAsPlus)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray result;
    result.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                          || QByteArrayView("*-./:@_{}").contains(char(c));
        if (keep) {
            result += char(c);
        } else if (c == ' ') {
            result += spaceAsPlus ? QByteArrayView("+") : QByteArrayView("%20");
        } else {
            result += '%';
            result += hex[c >> 4];
            result += hex[c & 0x0F];
        }
    }
    return result;
}

QString UrlEncodeUmlauts(const QString &text)
{
    static const Entity codes[] = {{u"ä"_s, u"%E4"_s}, {u"ö"_s, u"%F6"_s}, {u"ü"_s, u"%FC"_s},
                                   {u"Ä"_s, u"%C4"_s}, {u"Ö"_s, u"%D6"_s}, {u"Ü"_s, u"%DC"_s},
                                   {u"ß"_s, u"%DF"_s}, {u" "_s, u"%20"_s}};
    QString result = text;
    for (const Entity &code : codes)
        result.replace(code.plain, code.encoded);
    return result;
}

QString HtmlEntities(const QString &text, int mode)
{
    QString result = text;
    if (mode >= 0) {
        for (const Entity &entity : umlautEntities())
            result.replace(entity.plain, entity.encoded);
        if (mode >= 1) {
            for (const Entity &entity : markupEntities())
                result.replace(entity.plain, entity.encoded);
        }
        if (mode >= 2) {
            result.replace("\r\n"_L1, "<br>"_L1);
            result.replace(u'\n', "<br>"_L1);
        }
        return result;
    }
    for (const Entity &entity : umlautEntities())
        result.replace(entity.encoded, entity.plain);
    if (mode <= -2) {
        for (const Entity &entity : markupEntities())
            result.replace(entity.encoded, entity.plain);
    }
    return result;
}

QString BinToHexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex()).toUpper();
}

int HexDigitValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArray HexTextToBin(const QString &text)
{
    QString digits = text;
    if (digits.startsWith("0x"_L1, Qt::CaseInsensitive))
        digits.remove(0, 2);
    QByteArray result;
    result.reserve(digits.size() / 2);
    for (int i = 0; i + 1 < digits.size(); i += 2) {
        const int high = HexDigitValue(digits.at(i).unicode());
        const int low = HexDigitValue(digits.at(i + 1).unicode());
        if (high < 0 || low < 0)
            break;
        result += char(high * 16 + low);
    }
    return result;
}
