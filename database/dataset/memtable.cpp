#include "database/dataset/memtable.h"

#include "database/engines/databaseerror.h"
#include "database/dataset/singleconditionfilter.h"

#include <algorithm>

MemTable::MemTable(QObject *parent) : DataSet(parent)
{
}

void MemTable::requireClosed() const
{
    if (isActive())
        throw DatabaseError(QStringLiteral("Die Felddefinitionen einer geöffneten Tabelle können nicht geändert werden."));
}

void MemTable::addFieldDef(const FieldDef &def)
{
    requireClosed();
    for (const FieldDef &existing : std::as_const(m_defs)) {
        if (existing.name.compare(def.name, Qt::CaseInsensitive) == 0)
            throw DatabaseError(QStringLiteral("Das Feld '%1' ist bereits definiert.").arg(def.name));
    }
    m_defs.append(def);
    emptyDataSet();
}

void MemTable::addFieldDef(const QString &name, FieldType type, int size, bool required)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.required = required;
    addFieldDef(def);
}

void MemTable::clearFieldDefs()
{
    requireClosed();
    m_defs.clear();
    emptyDataSet();
}

void MemTable::createDataSet()
{
    close();
    emptyDataSet();
    open();
}

void MemTable::emptyDataSet()
{
    m_records.clear();
    m_order.clear();
    m_rows.clear();
    m_nextAutoInc.clear();
    if (isActive()) {
        cancel();
        refresh();
    }
}

void MemTable::openData()
{
    if (m_defs.isEmpty())
        throw DatabaseError(QStringLiteral("Die Tabelle hat keine Felddefinitionen."));
    for (const FieldDef &def : std::as_const(m_defs)) {
        Field *field = addField(def.name, def.type, def.size);
        field->setRequired(def.required);
        field->setPrecision(def.precision);
        field->setReadOnly(def.readOnly);
    }
}

void MemTable::closeData()
{
    m_rows.clear();
}

bool MemTable::visible(const QVector<QVariant> &values) const
{
    const RecordFilter *filter = activeFilter();
    return !filter || filter->matches(values);
}

void MemTable::reloadRows()
{
    m_rows.clear();
    for (const qint64 id : std::as_const(m_order)) {
        if (visible(m_records.value(id)))
            m_rows.append(id);
    }
    const QVector<SortKey> keys = sortKeys();
    if (keys.isEmpty())
        return;
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](qint64 a, qint64 b) {
        const QVector<QVariant> &left = m_records[a];
        const QVector<QVariant> &right = m_records[b];
        for (const SortKey &key : keys) {
            const int order = compareValues(left.at(key.field), right.at(key.field));
            if (order != 0)
                return key.descending ? order > 0 : order < 0;
        }
        return false;
    });
}

QVector<QVariant> MemTable::rowValues(int row)
{
    return m_records.value(m_rows.at(row));
}

QVariant MemTable::rowKey(int row) const
{
    return m_rows.at(row);
}

int MemTable::rowOfKey(const QVariant &key) const
{
    bool ok = false;
    const qint64 id = key.toLongLong(&ok);
    return ok ? static_cast<int>(m_rows.indexOf(id)) : -1;
}

int MemTable::insertRow(int before, QVector<QVariant> &values)
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (field(i)->type() != FieldType::AutoInc)
            continue;
        qint64 &next = m_nextAutoInc[i];
        if (values[i].isNull()) {
            next = std::max<qint64>(next, 1);
            values[i] = next++;
        } else {
            next = std::max(next, values[i].toLongLong() + 1);
        }
    }
    const qint64 id = m_nextId++;
    m_records.insert(id, values);
    if (before < m_rows.size()) {
        const qint64 anchor = m_rows.at(before);
        m_order.insert(m_order.indexOf(anchor), id);
        m_rows.insert(before, id);
        return before;
    }
    m_order.append(id);
    m_rows.append(id);
    return static_cast<int>(m_rows.size()) - 1;
}

void MemTable::updateRow(int row, const QVector<QVariant> &values, const QVector<bool> &changed)
{
    QVector<QVariant> &stored = m_records[m_rows.at(row)];
    for (int i = 0; i < values.size(); ++i) {
        if (changed.at(i))
            stored[i] = values.at(i);
    }
}

void MemTable::deleteRow(int row)
{
    const qint64 id = m_rows.takeAt(row);
    m_order.removeOne(id);
    m_records.remove(id);
}
