#include "database/dataset/storedvalue.h"

#include "database/dataset/field.h"
#include "database/engines/rawtext.h"

#include <QDateTime>

#include <optional>

FieldType fieldTypeOfColumn(const ColumnInfo &column)
{
    if (column.autoIncrement)
        return FieldType::AutoInc;
    if (column.declaredType == QLatin1String("tinyint") && column.size == 1)
        return FieldType::Boolean;
    return fieldTypeFromDeclaration(column.declaredType);
}

FieldType fieldTypeOfValue(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::LargeInt;
    case QMetaType::Int:
    case QMetaType::UInt:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

// Digits at [from, from + count) as a number; -1 when any is no digit. Text
// is a QStringView or, for bytes as stored, a QLatin1StringView.
template <typename Text>
static int digitsAt(Text text, int from, int count)
{
    if (from + count > text.size())
        return -1;
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// QDate(year, month, day), counted here: the calendar's general arithmetic
// costs more than reading the rest of a record.
static QDate gregorianDate(int year, int month, int day)
{
    // Years before 1 (-1 where digitsAt() found no digits) go the general way.
    if (year < 1)
        return QDate(year, month, day);
    if (!QDate::isValid(year, month, day))
        return QDate();
    // Days from 1 March of the year 0, so that a leap day ends its year.
    const int shifted = year - (month <= 2 ? 1 : 0);
    const int era = shifted / 400;
    const int yearOfEra = shifted - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The Julian day of 1 March of the year 0 is 1721120.
    return QDate::fromJulianDay(qint64(era) * 146097 + dayOfEra + 1721120);
}

// The forms the engines store ("yyyy-MM-dd", with " HH:mm[:ss[.zzz]]" or
// "T..."), read without the general date parser, which is slow for millions
// of values; false when the text has another form. time stays invalid
// without a time part. Every character of an accepted text is checked, so
// bytes read as Latin-1 pass only when they are the same ASCII text.
template <typename Text>
static bool isoParts(Text text, QDate &date, QTime &time)
{
    const auto at = [&text](int i) { return text.at(i).unicode(); };
    const int size = int(text.size());
    if (size < 10 || at(4) != u'-' || at(7) != u'-')
        return false;
    date = gregorianDate(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    if (!date.isValid())
        return false;
    if (size == 10)
        return true;
    if ((at(10) != u' ' && at(10) != u'T') || size < 16 || at(13) != u':')
        return false;
    int seconds = 0;
    int milliseconds = 0;
    if (size > 16) {
        if (at(16) != u':' || size < 19)
            return false;
        seconds = digitsAt(text, 17, 2);
        if (size > 19) {
            if (at(19) != u'.' || size != 23)
                return false;
            milliseconds = digitsAt(text, 20, 3);
        }
    }
    time = QTime(digitsAt(text, 11, 2), digitsAt(text, 14, 2), seconds, milliseconds);
    return time.isValid();
}

// A stored wall-clock time that the local clock skipped (the hour the clocks
// go forward) makes no valid local stamp; it is kept as it was stored
// rather than read as no value.
static QDateTime localStamp(QDate date, QTime time)
{
    const QDateTime local(date, time);
    return local.isValid() ? local : QDateTime(date, time, Qt::UTC);
}

static QDateTime dateTimeFromText(const QString &text)
{
    static const QString formats[] = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd"),
    };
    for (const QString &format : formats) {
        const QDateTime dateTime = QDateTime::fromString(text, format);
        if (dateTime.isValid())
            return dateTime;
    }
    for (const QString &format : {QStringLiteral("HH:mm:ss.zzz"), QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return QDateTime(QDate(1899, 12, 30), time);
    }
    return QDateTime();
}

static QVariant numberFromStorage(const QVariant &stored, FieldType type)
{
    if (isIntegerType(type)) {
        const std::optional<qint64> number = exactWholeNumber(stored, false);
        if (!number)
            return stored;
        const IntegerRange range = integerRange(type);
        const bool narrow = type != FieldType::LargeInt && type != FieldType::AutoInc;
        if (narrow && *number >= range.minimum && *number <= range.maximum)
            return static_cast<int>(*number);
        return qlonglong(*number);
    }
    switch (stored.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return stored.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double number = stored.toString().toDouble(&ok);
        return ok ? QVariant(number) : stored;
    }
    default: {
        // A whole number beyond the 53 bits of a double stays whole.
        const std::optional<qint64> number = exactWholeNumber(stored, false);
        if (!number || exactWholeNumber(double(*number)) != number)
            return stored;
        return double(*number);
    }
    }
}

static QVariant booleanFromStorage(const QVariant &stored)
{
    if (stored.userType() == QMetaType::QString) {
        const QString text = stored.toString().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("-1") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        return stored;
    }
    if (stored.userType() == QMetaType::QByteArray)
        return stored;
    return stored.toLongLong() != 0 || stored.toDouble() != 0;
}

static QVariant dateTimeFromStorage(const QVariant &stored, FieldType type)
{
    QDateTime dateTime;
    switch (stored.userType()) {
    case QMetaType::QDateTime: dateTime = stored.toDateTime(); break;
    case QMetaType::QDate: dateTime = stored.toDate().startOfDay(); break;
    case QMetaType::QTime: dateTime = QDateTime(QDate(1899, 12, 30), stored.toTime()); break;
    case QMetaType::QString: {
        const QString text = stored.toString().trimmed();
        QDate date;
        QTime time;
        // A Date needs no local time stamp, which costs a time zone lookup.
        if (isoParts(QStringView(text), date, time)) {
            if (type == FieldType::Date)
                return date;
            dateTime = time.isValid() ? localStamp(date, time) : date.startOfDay();
        } else {
            dateTime = dateTimeFromText(text);
        }
        break;
    }
    default:
        return stored;
    }
    if (!dateTime.isValid())
        return stored;
    if (type == FieldType::Date)
        return dateTime.date();
    if (type == FieldType::Time)
        return dateTime.time();
    return dateTime;
}

QVariant valueFromStorage(const QVariant &stored, FieldType type)
{
    if (stored.isNull() || !stored.isValid())
        return QVariant();
    if (isNumericType(type))
        return numberFromStorage(stored, type);
    if (type == FieldType::Boolean)
        return booleanFromStorage(stored);
    if (isDateTimeType(type))
        return dateTimeFromStorage(stored, type);
    if (isBinaryType(type))
        return stored.userType() == QMetaType::QByteArray ? stored : QVariant(stored.toString().toUtf8());
    if (stored.userType() == QMetaType::QByteArray) {
        const QByteArray bytes = stored.toByteArray();
        return bytes.isValidUtf8() ? QVariant(QString::fromUtf8(bytes)) : stored;
    }
    // A text of bad UTF-8 stays its bytes, as a blob does, until it is edited.
    if (stored.userType() == qMetaTypeId<RawText>())
        return stored;
    return stored.toString();
}

bool storedDateTimeParts(const QVariant &stored, QDate &date, QTime &time)
{
    if (stored.userType() != QMetaType::QString || !isoParts(QStringView(stored.toString().trimmed()), date, time))
        return false;
    if (!time.isValid())
        time = QTime(0, 0);
    return true;
}

bool storedDateTimeParts(QByteArrayView utf8, QDate &date, QTime &time)
{
    // Blanks beyond ASCII, which the text's trimming takes too, fail here.
    if (!isoParts(QLatin1StringView(utf8.trimmed()), date, time))
        return false;
    if (!time.isValid())
        time = QTime(0, 0);
    return true;
}

bool storedDateTimeText(const QVariant &stored, FieldType type, QString &text)
{
    QDate date;
    QTime time;
    if (!isDateTimeType(type) || !storedDateTimeParts(stored, date, time))
        return false;
    text = localeDateTimeText(date, time, type);
    return true;
}
