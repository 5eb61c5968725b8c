#pragma once

#include "database/dataset/fieldtype.h"
#include "database/dataset/recordfilter.h"

// The filter of one condition: field, operator, constant.
class SingleConditionFilter final : public RecordFilter
{
public:
    enum class Operator { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Like };

    SingleConditionFilter(const QString &fieldName, Operator op, const QVariant &constant);

    void bind(const DataSet &dataSet) override;
    QVector<int> fields() const override { return {m_fieldIndex}; }
    bool matches(const QVector<QVariant> &values) const override;
    QString sqlCondition(const Engine &engine, QVariantList &parameters) const override;

private:
    bool compares(int order) const;

    QString m_fieldName;
    Operator m_operator;
    QVariant m_constant;     // null for "null"
    QVariant m_bound;        // m_constant converted to the field's type
    FieldType m_fieldType = FieldType::Unknown;
    int m_fieldIndex = -1;
};

// Compares two field values the way filters and sorting do: null first,
// strings without regard to letter case (umlauts included), numbers and
// dates by value. Returns <0, 0 or >0.
int compareValues(const QVariant &left, const QVariant &right);
// SQL-like pattern match without regard to case: "%" and "*" any text, "_" and "?" one character.
bool likeMatches(const QString &text, const QString &pattern);
