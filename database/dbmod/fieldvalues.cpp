#include "database/dbmod/fieldvalues.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/blobs.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/dbstate.h"
#include "foundation/texts.h"

#include <QLocale>

Field *FieldBySpec(DataSet *dataSet, const QString &field)
{
    if (!dataSet || !dataSet->isActive())
        return nullptr;
    if (field.isEmpty() || IsDigits(field)) {
        bool ok = false;
        const int index = field.isEmpty() ? 0 : field.toInt(&ok);
        return field.isEmpty() || ok ? dataSet->field(index) : nullptr;
    }
    return dataSet->findField(field);
}

static QString rawLetter(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString:
        return QStringLiteral("s");
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::LargeInt:
        return QStringLiteral("i");
    case FieldType::Boolean:
        return QStringLiteral("b");
    case FieldType::Float:
        return QStringLiteral("f");
    case FieldType::Currency:
    case FieldType::BCD:
        return QStringLiteral("c");
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return QStringLiteral("d");
    case FieldType::AutoInc:
        return QStringLiteral("a");
    case FieldType::Blob:
        return QStringLiteral("x");
    case FieldType::Memo:
    case FieldType::WideMemo:
        return QStringLiteral("m");
    default:
        return QString();
    }
}

static QString groupList(FieldType type)
{
    const QString letter = rawLetter(type);
    if (letter == QLatin1String("i"))
        return QStringLiteral("i,n");
    if (letter == QLatin1String("a"))
        return QStringLiteral("i,n,a");
    if (letter == QLatin1String("c"))
        return QStringLiteral("c,i,n,f");
    if (letter == QLatin1String("f"))
        return QStringLiteral("n,f");
    return letter;
}

QString RawFieldTypeLetter(DataSet *dataSet, const QString &field)
{
    const Field *found = FieldBySpec(dataSet, field);
    return found ? rawLetter(found->type()) : QString();
}

QString FieldTypeLetter(DataSet *dataSet, const QString &field)
{
    const QString letter = RawFieldTypeLetter(dataSet, field);
    if (letter == QLatin1String("i") || letter == QLatin1String("f") || letter == QLatin1String("c")
        || letter == QLatin1String("a"))
        return QStringLiteral("n");
    return letter;
}

bool IsFieldType(DataSet *dataSet, const QString &field, const QString &spec)
{
    const Field *found = FieldBySpec(dataSet, field);
    if (!found)
        return false;
    const QString wanted = spec.toLower();
    if (wanted.size() >= 2 && found->typeName().toLower().contains(wanted) && !wanted.contains(QLatin1Char(',')))
        return true;
    const QString groups = QLatin1Char(',') + groupList(found->type()) + QLatin1Char(',');
    return groups.contains(QLatin1Char(',') + wanted + QLatin1Char(','));
}

QString SqlDateLiteral(bool withTime, const QString &dialect, const QDateTime &value)
{
    const QString word = dialect.toLower();
    QString quote;
    if (word.contains(QLatin1String("sql")))
        quote = QStringLiteral("'");
    if (word.contains(QLatin1String("acc")))
        quote = QStringLiteral("#");
    QString format = word.contains(QLatin1String("mssql")) ? QStringLiteral("d/M/yyyy") : QStringLiteral("yyyy-MM-dd");
    if (withTime)
        format += QLatin1String(" HH:mm:ss");
    QString literal = quote + value.toString(format) + quote;
    literal.remove(QLatin1String(" 00:00:00"));
    return literal;
}

QString SqlDateLiteralOfText(const QString &text, bool withTime, const QString &dialect)
{
    QDateTime value = StrToDateTimeLoose(text);
    if (!value.isValid())
        value = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    return SqlDateLiteral(withTime, dialect, value);
}

// A memo value typed on one line: its separator stands for line breaks. A
// detected "," counts as a tab and ";" as "|", so commas and semicolons stay.
static QString restoreLineBreaks(const QString &text)
{
    QString separator = DetectSeparator(text);
    if (separator == QLatin1String(","))
        separator = QStringLiteral("\t");
    else if (separator == QLatin1String(";"))
        separator = QStringLiteral("|");
    return QString(text).replace(separator, QLatin1String("\r\n"));
}

// Dates, numbers, flags and bytes handed over as such go in unchanged: their
// text would shorten a date to the locale's short form, round a number and
// re-encode the bytes.
static bool keepsTypedValue(const QString &letter, const QVariant &value)
{
    const int type = value.userType();
    if (letter == QLatin1String("d"))
        return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
    if (letter == QLatin1String("n"))
        return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
    if (letter == QLatin1String("b"))
        return type == QMetaType::Bool;
    return letter == QLatin1String("x") && type == QMetaType::QByteArray;
}

bool TakesText(const QString &letter)
{
    return letter.size() == 1 && QStringView(u"snbdmx").contains(letter.at(0));
}

QVariant TextFieldValue(QChar letter, const QString &text)
{
    const bool quoted = text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'));
    const QString value = quoted ? text.mid(1, text.size() - 2) : text;
    if (value.isEmpty())
        return QVariant();
    switch (letter.unicode()) {
    case u'b':
        return IsYes(value);
    case u'd': {
        const QDateTime dateTime = StrToDateTimeLoose(value);
        return dateTime.isValid() ? QVariant(dateTime) : QVariant();
    }
    case u'm':
        return restoreLineBreaks(value);
    case u'x':
        if (value.startsWith(QLatin1String("0x")))
            return HexTextToBin(value);
        break;
    default:
        break;
    }
    return value;
}

bool PutFieldValue(DataSet *dataSet, const QString &field, const QVariant &value, QString *reason)
{
    const QString letter = FieldTypeLetter(dataSet, field);
    if (!TakesText(letter)) {
        if (reason)
            *reason = QStringLiteral("Das Feld '%1' nimmt keinen Wert.")
                          .arg(FieldBySpec(dataSet, field) ? FieldBySpec(dataSet, field)->name() : field);
        return false;
    }
    try {
        const bool typed = !value.isNull() && keepsTypedValue(letter, value);
        if (!DBCmd(dataSet, QStringLiteral("edit"), DBErrSilent)) {
            // A record that cannot be edited takes no value: say why, so that
            // a caller that reads the reason never counts it as changed.
            if (reason)
                *reason = LastDBError().isEmpty() ? QStringLiteral("Der Datensatz kann nicht geändert werden.") : LastDBError();
            return false;
        }
        if (typed) {
            FieldBySpec(dataSet, field)->setValue(value);
            return true;
        }
        const QString text = value.isNull() ? QString()
                                            : (value.userType() == QMetaType::QString ? value.toString() : VarToStrSafe(value));
        FieldBySpec(dataSet, field)->setValue(TextFieldValue(letter.at(0), text));
        return true;
    } catch (const DatabaseError &error) {
        if (reason)
            *reason = error.message();
        return false;
    }
}

QVariant FieldValueOrZero(DataSet *dataSet, const QString &field)
{
    const Field *found = FieldBySpec(dataSet, field);
    if (!found)
        return QString();
    if (!found->isNull())
        return found->value();
    const QString letter = FieldTypeLetter(dataSet, field);
    if (letter == QLatin1String("n") || letter == QLatin1String("d"))
        return 0;
    if (letter == QLatin1String("b"))
        return false;
    return QString();
}

QString FieldValueText(DataSet *dataSet, const QString &field)
{
    const Field *found = FieldBySpec(dataSet, field);
    return found ? found->displayText() : QString();
}

QString ExportValueText(const Field &field, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (field.type() == FieldType::Blob) {
        const QString hex = BinToHexText(value.userType() == QMetaType::QByteArray ? value.toByteArray()
                                                                                   : value.toString().toUtf8());
        return hex.isEmpty() ? QString() : QLatin1String("0x") + hex;
    }
    const bool currency = rawLetter(field.type()) == QLatin1String("c");
    const bool decimals = field.type() == FieldType::Float && field.precision() > 0;
    if (!currency && !decimals)
        return localeValueText(value, field.type());
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (currency)
        return locale.toString(value.toDouble(), 'f', 2);
    return locale.toString(StrToFloatLoose(localeValueText(value, field.type())), 'f', field.precision());
}

QString FieldAsText(DataSet *dataSet, const QString &field)
{
    const Field *found = FieldBySpec(dataSet, field);
    return found ? ExportValueText(*found, found->value()) : QString();
}
