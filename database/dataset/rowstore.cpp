#include "database/dataset/rowstore.h"

#include "database/dataset/valuecompare.h"
#include "database/engines/germansortkey.h"

#include <algorithm>

void RowStore::clear()
{
    m_records.clear();
    m_order.clear();
    m_rows.clear();
    m_rowOfId.invalidate();
}

int RowStore::rowOfKey(const QVariant &key) const
{
    bool ok = false;
    const qint64 id = key.toLongLong(&ok);
    return ok ? m_rowOfId.find(m_rows, id) : -1;
}

void RowStore::arrange(const RecordFilter *filter, const QVector<DataSet::SortKey> &keys)
{
    m_rows.clear();
    m_rowOfId.invalidate();
    for (const qint64 id : std::as_const(m_order)) {
        if (!filter || filter->matches(m_records.value(id)))
            m_rows.append(id);
    }
    if (keys.isEmpty())
        return;
    // Texts sort by their German key, as the SQL engines order them; made
    // once a row rather than once a comparison.
    struct Arranged
    {
        qint64 id;
        QVector<QVariant> keys;
    };
    QVector<Arranged> arranged;
    arranged.reserve(m_rows.size());
    for (const qint64 id : std::as_const(m_rows)) {
        const QVector<QVariant> &values = m_records.find(id).value();
        Arranged row{id, {}};
        row.keys.reserve(keys.size());
        for (const DataSet::SortKey &key : keys) {
            const QVariant &value = values.at(key.field);
            row.keys.append(value.userType() == QMetaType::QString ? QVariant(GermanSortKey(value.toString())) : value);
        }
        arranged.append(std::move(row));
    }
    std::stable_sort(arranged.begin(), arranged.end(), [&](const Arranged &left, const Arranged &right) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const int order = compareValues(left.keys.at(i), right.keys.at(i));
            if (order != 0)
                return keys.at(i).descending ? order > 0 : order < 0;
        }
        return false;
    });
    for (qsizetype i = 0; i < arranged.size(); ++i)
        m_rows[i] = arranged.at(i).id;
}

int RowStore::insert(int before, const QVector<QVariant> &values)
{
    const qint64 id = m_nextId++;
    m_records.insert(id, values);
    m_rowOfId.invalidate();
    if (before < m_rows.size()) {
        m_order.insert(m_order.indexOf(m_rows.at(before)), id);
        m_rows.insert(before, id);
        return before;
    }
    m_order.append(id);
    m_rows.append(id);
    return rowCount() - 1;
}

void RowStore::update(int row, const QVector<QVariant> &values, const QVector<bool> &changed)
{
    QVector<QVariant> &stored = m_records[m_rows.at(row)];
    for (int i = 0; i < values.size(); ++i) {
        if (changed.at(i))
            stored[i] = values.at(i);
    }
}

void RowStore::remove(int row)
{
    m_rowOfId.invalidate();
    const qint64 id = m_rows.takeAt(row);
    m_order.removeOne(id);
    m_records.remove(id);
}
