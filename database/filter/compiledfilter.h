#pragma once

#include "database/filter/filterexpression.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

enum class FilterFieldKind { Text, Number, Boolean, DateTime, Other };

// What a filter needs to know of one field of the dataset it filters.
struct FilterField
{
    int index = -1;
    QString column;
    FilterFieldKind kind = FilterFieldKind::Text;
    // The field's own reading of a literal written as text or digits, when
    // it has one: the value (a whole number stays exact), or an invalid one
    // with error saying why the literal does not fit (out of range, no date).
    std::function<QVariant(const QString &text, QString &error)> read;
};

using FilterFieldResolver = std::function<std::optional<FilterField>(const QString &name)>;

enum class SqlFilterDialect { Sqlite, MySql, PostgreSql, Generic };

// A filter expression bound to the fields of one dataset: every literal is
// converted once to its field's kind. The same conversions serve the in-memory
// evaluation and the translation to SQL, so both select the same records.
// A value that does not fit its field (a text that is no number on a number
// field, any value on a binary field) is refused like an unknown field.
class CompiledFilter
{
public:
    struct Sql
    {
        QString where;            // empty: no condition
        QVariantList parameters;  // bound in order of the "?" marks
    };

    CompiledFilter();
    ~CompiledFilter();
    CompiledFilter(CompiledFilter &&) noexcept;
    CompiledFilter &operator=(CompiledFilter &&) noexcept;

    // On an unknown field the result is invalid and error() names it.
    static CompiledFilter compile(const FilterExpression &expression,
                                  const FilterFieldResolver &resolver);
    // Parses and compiles in one step; parse errors end up in error().
    static CompiledFilter compile(const QString &text, const FilterFieldResolver &resolver);

    bool isValid() const { return m_error.isEmpty(); }
    bool isEmpty() const { return m_nodes.empty(); }
    QString error() const { return m_error; }

    // valueAt gives the current record's value of a field by its index.
    bool matches(const std::function<QVariant(int index)> &valueAt) const;

    Sql toSql(SqlFilterDialect dialect) const;

    struct Node;

private:
    std::vector<Node> m_nodes;  // m_nodes[0] is the root
    QString m_error;
};
