#include "database/dataset/expressionfilter.h"

#include "database/dataset/dataset.h"
#include "database/engines/engine.h"
#include "foundation/texts.h"

#include <cmath>

namespace {

FilterFieldKind kindOf(FieldType type)
{
    if (isStringType(type) || isMemoType(type))
        return FilterFieldKind::Text;
    if (type == FieldType::Boolean)
        return FilterFieldKind::Boolean;
    if (isNumericType(type))
        return FilterFieldKind::Number;
    if (isDateTimeType(type))
        return FilterFieldKind::DateTime;
    return FilterFieldKind::Other;
}

// A literal read as the field reads a typed value, so that a filter takes a
// date or number exactly as the field itself would. A fraction still
// compares with a whole-number field as it stands ([Menge] > 1.5).
QVariant literalValue(const Field &field, const QString &text, QString &error)
{
    try {
        return field.convert(text);
    } catch (const DatabaseError &refusal) {
        if (isIntegerType(field.type())) {
            const std::optional<double> number = NumberOfText(text);
            if (number && std::trunc(*number) != *number)
                return *number;
        }
        error = refusal.message();
        return {};
    }
}

SqlFilterDialect filterDialect(EngineDialect dialect)
{
    switch (dialect) {
    case EngineDialect::Sqlite:
        return SqlFilterDialect::Sqlite;
    case EngineDialect::MySql:
        return SqlFilterDialect::MySql;
    case EngineDialect::PostgreSql:
        return SqlFilterDialect::PostgreSql;
    default:
        return SqlFilterDialect::Generic;
    }
}

} // namespace

ExpressionFilter::ExpressionFilter(const QString &text)
    : m_expression(FilterExpression::parse(text))
{
    if (!m_expression.isValid())
        throw DatabaseError(m_expression.error());
}

void ExpressionFilter::bind(const DataSet &dataSet)
{
    m_fields.clear();
    m_compiled = CompiledFilter::compile(m_expression, [&](const QString &name)
                                                            -> std::optional<FilterField> {
        const Field *field = dataSet.findField(name);
        if (!field)
            return std::nullopt;
        if (!m_fields.contains(field->index()))
            m_fields.append(field->index());
        FilterField filterField{field->index(), field->name(), kindOf(field->type()), {}};
        filterField.read = [field](const QString &text, QString &error) { return literalValue(*field, text, error); };
        return filterField;
    });
    if (!m_compiled.isValid())
        throw DatabaseError(m_compiled.error());
}

bool ExpressionFilter::matches(const QVector<QVariant> &values) const
{
    return m_compiled.matches([&](int index) { return values.value(index); });
}

QString ExpressionFilter::sqlCondition(const Engine &engine, QVariantList &parameters) const
{
    CompiledFilter::Sql sql = m_compiled.toSql(filterDialect(engine.dialect()));
    parameters += sql.parameters;
    return sql.where;
}
