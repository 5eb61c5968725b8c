#include "database/dataset/memtable.h"

#include "database/engines/databaseerror.h"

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
    m_store.clear();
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
}

void MemTable::reloadRows()
{
    m_store.arrange(activeFilter(), sortKeys());
}

QVector<QVariant> MemTable::rowValues(int row)
{
    return m_store.values(row);
}

QVariant MemTable::rowKey(int row) const
{
    return m_store.id(row);
}

int MemTable::rowOfKey(const QVariant &key) const
{
    return m_store.rowOfKey(key);
}

int MemTable::insertRow(int before, QVector<QVariant> &values)
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (field(i)->type() != FieldType::AutoInc)
            continue;
        qint64 &next = m_nextAutoInc[i];
        next = std::max<qint64>(next, 1);
        if (values[i].isNull())
            values[i] = next++;
        else
            next = std::max(next, values[i].toLongLong() + 1);
    }
    return m_store.insert(before, values);
}

void MemTable::updateRow(int row, const QVector<QVariant> &values, const QVector<bool> &changed)
{
    m_store.update(row, values, changed);
}

void MemTable::deleteRow(int row, const QVector<QVariant> &)
{
    m_store.remove(row);
}
