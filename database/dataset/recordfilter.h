#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class DataSet;
class Engine;

// A compiled filter text. One object serves both ways of filtering so that
// they give the same records: matches() evaluates a record in memory, and
// sqlCondition() translates the filter into a WHERE condition with bound
// parameters for an engine. A filter that cannot be translated returns an
// empty condition and is evaluated on the values of fields().
class RecordFilter
{
public:
    virtual ~RecordFilter() = default;

    // Resolves field names; raises DatabaseError for a field the dataset lacks.
    virtual void bind(const DataSet &dataSet) = 0;
    // Indexes of the fields that matches() reads (valid after bind()).
    virtual QVector<int> fields() const = 0;
    // values holds one entry per field of the dataset.
    virtual bool matches(const QVector<QVariant> &values) const = 0;
    // The condition for engine's dialect; parameters receive the values of
    // the "?" placeholders in order.
    virtual QString sqlCondition(const Engine &engine, QVariantList &parameters) const = 0;
};
