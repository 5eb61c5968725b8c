#include "database/dataset/storedvalue.h"

#include <QDateTime>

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

QVariant valueFromStorage(const QVariant &stored, FieldType type)
{
    if (stored.isNull() || !stored.isValid())
        return QVariant();
    if (isIntegerType(type)) {
        const qlonglong number = stored.toLongLong();
        return type == FieldType::LargeInt || type == FieldType::AutoInc ? QVariant(number)
                                                                           : QVariant(static_cast<int>(number));
    }
    if (isNumericType(type))
        return stored.toDouble();
    if (type == FieldType::Boolean) {
        if (stored.userType() == QMetaType::QString) {
            const QString text = stored.toString().toLower();
            return text == QLatin1String("true") || text == QLatin1String("-1") || text == QLatin1String("1");
        }
        return stored.toLongLong() != 0;
    }
    if (isDateTimeType(type)) {
        QDateTime dateTime;
        switch (stored.userType()) {
        case QMetaType::QDateTime: dateTime = stored.toDateTime(); break;
        case QMetaType::QDate: dateTime = stored.toDate().startOfDay(); break;
        case QMetaType::QTime: dateTime = QDateTime(QDate(1899, 12, 30), stored.toTime()); break;
        default: dateTime = dateTimeFromText(stored.toString().trimmed()); break;
        }
        if (!dateTime.isValid())
            return QVariant();
        if (type == FieldType::Date)
            return dateTime.date();
        if (type == FieldType::Time)
            return dateTime.time();
        return dateTime;
    }
    if (isBinaryType(type))
        return stored.userType() == QMetaType::QByteArray ? stored : QVariant(stored.toString().toUtf8());
    if (stored.userType() == QMetaType::QByteArray)
        return QString::fromUtf8(stored.toByteArray());
    return stored.toString();
}
