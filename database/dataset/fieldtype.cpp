#include "database/dataset/fieldtype.h"

#include <QRegularExpression>

#include <limits>

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::FixedChar: return QStringLiteral("FixedChar");
    case FieldType::WideString: return QStringLiteral("WideString");
    case FieldType::SmallInt: return QStringLiteral("Smallint");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Word: return QStringLiteral("Word");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::BCD: return QStringLiteral("BCD");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::TimeStamp: return QStringLiteral("TimeStamp");
    case FieldType::AutoInc: return QStringLiteral("AutoInc");
    case FieldType::Blob: return QStringLiteral("Blob");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::WideMemo: return QStringLiteral("WideMemo");
    case FieldType::LargeInt: return QStringLiteral("Largeint");
    case FieldType::FMTBcd: return QStringLiteral("FMTBcd");
    case FieldType::Bytes: return QStringLiteral("Bytes");
    case FieldType::Graphic: return QStringLiteral("Graphic");
    case FieldType::FmtMemo: return QStringLiteral("FmtMemo");
    }
    return QString();
}

bool isStringType(FieldType type)
{
    return type == FieldType::String || type == FieldType::FixedChar || type == FieldType::WideString;
}

bool isIntegerType(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        return true;
    default:
        return false;
    }
}

IntegerRange integerRange(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
        return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case FieldType::Word:
        return {0, std::numeric_limits<quint16>::max()};
    case FieldType::Integer:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default:
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

bool isNumericType(FieldType type)
{
    return isIntegerType(type) || type == FieldType::Float || type == FieldType::Currency
        || type == FieldType::BCD || type == FieldType::FMTBcd;
}

bool isDateTimeType(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime
        || type == FieldType::TimeStamp;
}

bool isMemoType(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::WideMemo;
}

bool isBinaryType(FieldType type)
{
    return type == FieldType::Blob || type == FieldType::Bytes || type == FieldType::Graphic
        || type == FieldType::FmtMemo;
}

FieldType fieldTypeFromDeclaration(const QString &declaredType, int *size)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([a-z_ ]*[a-z_])\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\))?"));
    const QString declared = declaredType.toLower().trimmed();
    const QRegularExpressionMatch match = pattern.match(declared);
    const QString name = match.hasMatch() ? match.captured(1).trimmed() : declared;
    if (size)
        *size = match.hasMatch() ? match.captured(2).toInt() : 0;

    struct Mapping { const char *name; FieldType type; };
    static const Mapping mappings[] = {
        {"varchar", FieldType::String}, {"text", FieldType::Memo}, {"char", FieldType::FixedChar},
        {"nvarchar", FieldType::WideString}, {"nchar", FieldType::WideString},
        {"varchar2", FieldType::String}, {"character varying", FieldType::String},
        {"string", FieldType::String}, {"memo", FieldType::Memo}, {"longtext", FieldType::Memo},
        {"mediumtext", FieldType::Memo}, {"tinytext", FieldType::String}, {"ntext", FieldType::WideMemo},
        {"clob", FieldType::Memo}, {"blob sub_type text", FieldType::Memo},
        {"smallint", FieldType::SmallInt}, {"tinyint", FieldType::SmallInt}, {"short", FieldType::SmallInt},
        {"integer", FieldType::Integer}, {"int", FieldType::Integer}, {"long", FieldType::Integer},
        {"mediumint", FieldType::Integer}, {"word", FieldType::Word}, {"bigint", FieldType::LargeInt},
        {"counter", FieldType::AutoInc}, {"autoincrement", FieldType::AutoInc},
        {"autoinc", FieldType::AutoInc}, {"identity", FieldType::AutoInc}, {"serial", FieldType::AutoInc},
        {"logical", FieldType::Boolean}, {"bit", FieldType::Boolean}, {"boolean", FieldType::Boolean},
        {"bool", FieldType::Boolean}, {"yesno", FieldType::Boolean},
        {"float", FieldType::Float}, {"double", FieldType::Float}, {"double precision", FieldType::Float},
        {"real", FieldType::Float}, {"numeric", FieldType::BCD}, {"decimal", FieldType::BCD},
        {"currency", FieldType::Currency}, {"money", FieldType::Currency},
        {"date", FieldType::Date}, {"time", FieldType::Time}, {"datetime", FieldType::DateTime},
        {"timestamp", FieldType::DateTime},
        {"blob", FieldType::Blob}, {"image", FieldType::Blob}, {"longblob", FieldType::Blob},
        {"mediumblob", FieldType::Blob}, {"longbinary", FieldType::Blob}, {"varbinary", FieldType::Bytes},
        {"binary", FieldType::Bytes}, {"bytea", FieldType::Blob}, {"graphic", FieldType::Graphic},
    };
    if (name == QLatin1String("tinyint") && match.captured(2) == QLatin1String("1"))
        return FieldType::Boolean;
    for (const Mapping &mapping : mappings) {
        if (name == QLatin1String(mapping.name))
            return mapping.type;
    }
    if (name.contains(QLatin1String("char")))
        return FieldType::String;
    if (name.contains(QLatin1String("int")))
        return FieldType::Integer;
    return FieldType::Unknown;
}
