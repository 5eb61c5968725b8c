#include "database/dataset/field.h"

#include "database/engines/databaseerror.h"
#include "database/dataset/dataset.h"
#include "foundation/texts.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

Field::Field(DataSet *dataSet, int index, const QString &name, FieldType type, int size)
    : m_dataSet(dataSet), m_index(index), m_name(name), m_type(type), m_size(size)
{
}

int Field::displayWidth() const
{
    if (m_displayWidth > 0)
        return m_displayWidth;
    if (isStringType(m_type))
        return qBound(1, m_size, 60);
    if (isDateTimeType(m_type))
        return m_type == FieldType::Date ? 10 : 19;
    if (m_type == FieldType::Boolean)
        return 5;
    if (isNumericType(m_type))
        return 10;
    return 10;
}

QVariant Field::value() const
{
    return m_dataSet->fieldValue(m_index);
}

bool Field::isNull() const
{
    const QVariant current = value();
    return current.isNull() || !current.isValid();
}

void Field::setValue(const QVariant &value)
{
    m_dataSet->setFieldValue(m_index, value, true);
}

QVariant Field::copiedValue(FieldType type, const QVariant &value) const
{
    return type == m_type ? value : convert(value);
}

QString Field::displayText() const
{
    return localeValueText(value(), m_type);
}

QByteArray Field::asBytes() const
{
    const QVariant current = value();
    if (current.userType() == QMetaType::QByteArray)
        return current.toByteArray();
    return current.toString().toUtf8();
}

QString InvalidValueText(const QString &value, const QString &fieldName)
{
    return QStringLiteral("'%1' ist kein gültiger Wert für das Feld '%2'.").arg(value, fieldName);
}

static DatabaseError conversionError(const QVariant &value, const QString &fieldName)
{
    return DatabaseError(InvalidValueText(value.toString(), fieldName));
}

std::optional<qint64> exactWholeNumber(double number)
{
    constexpr double Limit = 9223372036854775808.0;   // 2^63
    if (!std::isfinite(number) || std::trunc(number) != number || number >= Limit || number < -Limit)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<qint64> exactWholeNumber(const QVariant &value, bool otherTypes)
{
    switch (value.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return value.toLongLong();
    case QMetaType::ULong:
        if (!otherTypes)
            return std::nullopt;
        [[fallthrough]];
    case QMetaType::ULongLong:
        if (value.toULongLong() > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return exactWholeNumber(value.toDouble());
    // A text must be digits: read exactly, so that 64-bit numbers never pass
    // through a double, and without a decimal or grouping mark, so that
    // "1.000" is neither 1 nor 1000 by a guess.
    case QMetaType::QString:
        return WholeNumberOfText(value.toString());
    default: {
        if (!otherTypes)
            return std::nullopt;
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    }
}

QVariant Field::convert(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int sourceType = value.userType();
    const bool fromText = sourceType == QMetaType::QString;
    if (fromText && (isStringType(m_type) || isMemoType(m_type)))
        return value;
    const QString text = fromText ? value.toString() : QString();
    // An empty text is no value for any other type, nor a blank one but for bytes.
    if (fromText && (text.isEmpty() || (!isBinaryType(m_type) && text.trimmed().isEmpty())))
        return QVariant();

    if (isIntegerType(m_type)) {
        const std::optional<qint64> number = exactWholeNumber(value, true);
        if (!number)
            throw conversionError(value, m_name);
        const IntegerRange range = integerRange(m_type);
        if (*number < range.minimum || *number > range.maximum)
            throw DatabaseError(QStringLiteral("Der Wert %1 liegt außerhalb des Bereichs des Feldes '%2' (%3 bis %4).")
                                    .arg(QString::number(*number), m_name, QString::number(range.minimum),
                                         QString::number(range.maximum)));
        return m_type == FieldType::LargeInt || m_type == FieldType::AutoInc
            ? QVariant(qlonglong(*number)) : QVariant(static_cast<int>(*number));
    }
    if (isNumericType(m_type)) {
        bool ok = true;
        double number = 0;
        if (fromText) {
            const std::optional<double> read = NumberOfText(text);
            ok = read.has_value();
            number = read.value_or(0);
        } else {
            number = value.toDouble(&ok);
        }
        if (!ok || !std::isfinite(number))
            throw conversionError(value, m_name);
        return number;
    }
    switch (m_type) {
    case FieldType::Boolean:
        if (fromText) {
            const QString lower = text.trimmed().toLower();
            if (lower == QLatin1String("true") || lower == QLatin1String("1") || lower == QLatin1String("-1")
                || lower == QLatin1String("wahr"))
                return true;
            if (lower == QLatin1String("false") || lower == QLatin1String("0") || lower == QLatin1String("falsch"))
                return false;
            throw conversionError(value, m_name);
        }
        return value.toBool();
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::TimeStamp:
    case FieldType::Time: {
        QDateTime dateTime;
        if (sourceType == QMetaType::QDateTime)
            dateTime = value.toDateTime();
        else if (sourceType == QMetaType::QDate)
            dateTime = value.toDate().startOfDay();
        else if (sourceType == QMetaType::QTime)
            dateTime = QDateTime(QDate(1899, 12, 30), value.toTime());
        else if (fromText) {
            const QString trimmed = text.trimmed();
            dateTime = StrToDateTimeLoose(trimmed);
            if (!dateTime.isValid())
                dateTime = QDateTime::fromString(trimmed, Qt::ISODate);
            QDate date;
            QTime time;
            const bool dated = ReadDigitDateTime(trimmed, date, time) != DigitDateTimeForm::None && date.isValid();
            // A day whose clock skips the time (its midnight, where summer
            // time begins at 0:00) is still a day; a time the clock skips is
            // no time of it, and the date must not go for the time alone.
            if (!dateTime.isValid() && dated) {
                if (m_type == FieldType::Date)
                    return date;
                throw DatabaseError(QStringLiteral("Die Zeit \"%1\" gibt es wegen der Zeitumstellung nicht (Feld '%2').")
                                        .arg(trimmed, m_name));
            }
            if (!dateTime.isValid()) {
                time = StrToTimeLoose(trimmed);
                if (time.isValid())
                    dateTime = QDateTime(QDate(1899, 12, 30), time);
            }
        }
        if (!dateTime.isValid())
            throw conversionError(value, m_name);
        if (m_type == FieldType::Date)
            return dateTime.date();
        if (m_type == FieldType::Time)
            return dateTime.time();
        return dateTime;
    }
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::Graphic:
    case FieldType::FmtMemo:
        return sourceType == QMetaType::QByteArray ? value : QVariant(value.toString().toUtf8());
    default:
        if (sourceType == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        return value.toString();
    }
}

bool Field::fits(const QVariant &value) const
{
    if (m_size <= 0 || !isStringType(m_type) || value.userType() != QMetaType::QString)
        return true;
    const QString &text = *static_cast<const QString *>(value.constData());
    return text.size() <= m_size || characterCount(text) <= m_size;
}

void Field::requireFit(const QVariant &value) const
{
    if (!fits(value))
        throw DatabaseError(TooLongText(displayName(), characterCount(value.toString()), m_size));
}

QString TooLongText(const QString &fieldName, qsizetype length, int size)
{
    return QStringLiteral("Der Text ist für das Feld '%1' zu lang: %2 Zeichen, höchstens %3.")
        .arg(fieldName)
        .arg(length)
        .arg(size);
}

qsizetype characterCount(const QString &text)
{
    return text.size() - std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

QVariant Field::typedValue(const QString &text) const
{
    if (text.trimmed().isEmpty() || !(isNumericType(m_type) || m_type == FieldType::Boolean)) {
        QVariant value = convert(text);
        requireFit(value);
        return value;
    }
    if (m_type == FieldType::Boolean) {
        const QString word = text.trimmed().toLower();
        static const QStringList noWords = QStringLiteral("n,nein,non,no,f,falsch,false,aus,off,0").split(u',');
        if (noWords.contains(word))
            return false;
        if (IsYes(word))
            return true;
        throw conversionError(text, m_name);
    }
    const std::optional<QString> number = TypedNumberText(text);
    if (!number)
        throw conversionError(text, m_name);
    if (isIntegerType(m_type)) {
        // "1.234,00" is whole; "1e3" only when a double holds it exactly.
        static const QRegularExpression zeros(QStringLiteral("\\.0*$"));
        QString whole = *number;
        whole.remove(zeros);
        if (!whole.contains(u'e'))
            return convert(whole.contains(u'.') ? QVariant(text) : QVariant(whole));
        bool ok = false;
        const double value = whole.toDouble(&ok);
        const std::optional<qint64> exact = ok && std::fabs(value) <= 9007199254740992.0 ? exactWholeNumber(value)
                                                                                         : std::nullopt;
        if (!exact)
            throw conversionError(text, m_name);
        return convert(QVariant(qlonglong(*exact)));
    }
    bool ok = false;
    const double value = number->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw conversionError(text, m_name);
    return convert(value);
}

// "dd.MM.yyyy", with " HH:mm:ss" when time is given, for the years 1 to
// 9999, written by hand: the general formatter costs more than reading the
// record for long exports.
template <typename Char>
static Char *putFixedDate(Char *out, int year, int month, int day, const QTime *time)
{
    out = PutDigits(out, day, 2);
    *out++ = Char('.');
    out = PutDigits(out, month, 2);
    *out++ = Char('.');
    out = PutDigits(out, year, 4);
    if (time) {
        *out++ = Char(' ');
        out = PutDigits(out, time->hour(), 2);
        *out++ = Char(':');
        out = PutDigits(out, time->minute(), 2);
        *out++ = Char(':');
        out = PutDigits(out, time->second(), 2);
    }
    return out;
}

// The year, month and day of date, counted here for the years 1 to 9999:
// the calendar's general arithmetic costs more than the rest of the text.
static void dateParts(QDate date, int &year, int &month, int &day)
{
    // Days from 1 March of the year 0, so that a leap day ends its year.
    const qint64 days = date.toJulianDay() - 1721120;
    constexpr qint64 Last = 5373484 - 1721120;   // 31 December 9999
    if (!date.isValid() || days < 306 || days > Last) {
        date.getDate(&year, &month, &day);
        return;
    }
    const int era = int(days / 146097);
    const int dayOfEra = int(days - qint64(era) * 146097);
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    year = era * 400 + yearOfEra + (month <= 2 ? 1 : 0);
}

// The text of date and time (or of date alone) where putFixedDate() writes
// it; nullptr for another year.
template <typename Char>
static Char *putFixedDate(Char *out, QDate date, const QTime *time)
{
    int year = 0;
    int month = 0;
    int day = 0;
    dateParts(date, year, month, day);
    return year >= 1 && year <= 9999 ? putFixedDate(out, year, month, day, time) : nullptr;
}

static QString fixedDateText(QDate date, const QTime *time = nullptr)
{
    char16_t text[19];
    if (const char16_t *end = putFixedDate(text, date, time))
        return QString(reinterpret_cast<const QChar *>(text), end - text);
    return time ? QDateTime(date, *time).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                : date.toString(QStringLiteral("dd.MM.yyyy"));
}

bool IsTimeOnly(const QDateTime &stamp)
{
    return stamp.date() == QDate(1899, 12, 30);
}

// What localeDateTimeText() shows of a stamp.
enum class ShownParts { Time, Date, DateAndTime };

static ShownParts shownParts(QDate date, QTime time, FieldType type)
{
    // Made once: counting a date costs more than the rest of the text.
    static const QDate dayZero(1899, 12, 30);
    if (type == FieldType::Time || (type != FieldType::Date && date == dayZero))
        return ShownParts::Time;
    return time == QTime(0, 0) || type == FieldType::Date ? ShownParts::Date : ShownParts::DateAndTime;
}

QString localeDateTimeText(QDate date, QTime time, FieldType type)
{
    switch (shownParts(date, time, type)) {
    case ShownParts::Time:
        return time.toString(QStringLiteral("HH:mm:ss"));
    case ShownParts::Date:
        return fixedDateText(date);
    case ShownParts::DateAndTime:
        break;
    }
    return fixedDateText(date, &time);
}

char *PutLocaleDateTimeText(char *out, QDate date, QTime time, FieldType type)
{
    Q_ASSERT(time.isValid());
    const ShownParts shown = shownParts(date, time, type);
    if (shown == ShownParts::Time) {
        out = PutDigits(out, time.hour(), 2);
        *out++ = ':';
        out = PutDigits(out, time.minute(), 2);
        *out++ = ':';
        return PutDigits(out, time.second(), 2);
    }
    return putFixedDate(out, date, shown == ShownParts::DateAndTime ? &time : nullptr);
}

QString localeValueText(const QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.userType()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return fixedDateText(value.toDate());
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        return localeDateTimeText(dateTime.date(), dateTime.time(), type);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QString ShownValueText(const QVariant &value, FieldType type)
{
    if (type == FieldType::Currency || type == FieldType::BCD) {
        bool number = false;
        const double amount = value.toDouble(&number);
        if (number && !value.isNull())
            return QLocale().toString(amount, 'f', 2);
    }
    return localeValueText(value, type);
}
