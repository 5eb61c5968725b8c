#pragma once

#include "database/dataset/recordfilter.h"
#include "database/filter/compiledfilter.h"

// The dataset filter on a parsed filter expression: evaluated per record in
// memory, translated into a WHERE condition with bound parameters for engines.
class ExpressionFilter final : public RecordFilter
{
public:
    // Raises DatabaseError for a text that is no filter expression.
    explicit ExpressionFilter(const QString &text);

    void bind(const DataSet &dataSet) override;
    QVector<int> fields() const override { return m_fields; }
    bool matches(const QVector<QVariant> &values) const override;
    QString sqlCondition(const Engine &engine, QVariantList &parameters) const override;

private:
    FilterExpression m_expression;
    CompiledFilter m_compiled;
    QVector<int> m_fields;
};
