#pragma once

#include "database/dataset/dataset.h"
#include "database/dataset/rowindex.h"

#include <QHash>
#include <QVector>

// Records held in memory, with the order in which a dataset shows them.
// Each record has an id that never changes and serves as its bookmark.
class RowStore
{
public:
    void clear();
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int recordCount() const { return static_cast<int>(m_order.size()); }
    const QVector<QVariant> &values(int row) const { return m_records.find(m_rows.at(row)).value(); }
    qint64 id(int row) const { return m_rows.at(row); }
    // Constant time once indexed (see RowIndex).
    int rowOfKey(const QVariant &key) const;

    // Shows the records that pass filter (all when null), ordered by keys
    // and otherwise in natural order.
    void arrange(const RecordFilter *filter, const QVector<DataSet::SortKey> &keys);
    // Adds a record shown at row before (rowCount() appends); returns its row.
    int insert(int before, const QVector<QVariant> &values);
    void update(int row, const QVector<QVariant> &values, const QVector<bool> &changed);
    void remove(int row);

private:
    QHash<qint64, QVector<QVariant>> m_records;
    QVector<qint64> m_order;   // every record id in natural order
    QVector<qint64> m_rows;    // the ids shown
    RowIndex m_rowOfId;
    qint64 m_nextId = 1;
};
