#include "database/dataset/keysetcursor.h"

#include "database/dataset/recordfilter.h"
#include "database/dataset/storedvalue.h"
#include "database/engines/engine.h"

KeysetCursor::KeysetCursor(Engine &engine, const QString &table, const QString &keyColumn,
                           const QStringList &columns, const QVector<FieldType> &types)
    : m_engine(engine), m_table(table), m_keyColumn(keyColumn), m_columns(columns), m_types(types)
{
    Q_ASSERT(columns.size() == types.size());
}

QString KeysetCursor::keyName() const
{
    return m_keyColumn == QLatin1String("rowid") ? m_keyColumn : m_engine.quoteName(m_keyColumn);
}

QString KeysetCursor::selectList() const
{
    QStringList names;
    for (const QString &column : m_columns)
        names.append(m_engine.quoteName(column));
    return names.join(QLatin1String(", "));
}

void KeysetCursor::load(const QString &where, const QVariantList &parameters, const QString &orderBy,
                        const RecordFilter *memoryFilter)
{
    invalidate();
    m_keys.clear();
    QString sql = QLatin1String("SELECT ") + keyName();
    QVector<int> filterFields;
    if (memoryFilter) {
        filterFields = memoryFilter->fields();
        for (const int index : std::as_const(filterFields))
            sql += QLatin1String(", ") + m_engine.quoteName(m_columns.at(index));
    }
    sql += QLatin1String(" FROM ") + m_engine.quoteName(m_table);
    if (!where.isEmpty())
        sql += QLatin1String(" WHERE ") + where;
    sql += QLatin1String(" ORDER BY ") + (orderBy.isEmpty() ? QString() : orderBy + QLatin1String(", ")) + keyName();

    const std::unique_ptr<Cursor> cursor = m_engine.query(sql, parameters);
    if (!memoryFilter) {
        while (cursor->next())
            m_keys.append(cursor->value(0));
        return;
    }
    QVector<QVariant> record(m_columns.size());
    while (cursor->next()) {
        for (int i = 0; i < filterFields.size(); ++i) {
            const int index = filterFields.at(i);
            record[index] = valueFromStorage(cursor->value(i + 1), m_types.at(index));
        }
        if (memoryFilter->matches(record))
            m_keys.append(cursor->value(0));
    }
}

int KeysetCursor::rowOfKey(const QVariant &key) const
{
    if (!key.isValid())
        return -1;
    bool integral = false;
    const qlonglong wanted = key.toLongLong(&integral);
    if (integral && key.userType() != QMetaType::QString) {
        for (int row = 0; row < m_keys.size(); ++row) {
            if (m_keys.at(row).toLongLong() == wanted)
                return row;
        }
        return -1;
    }
    const QString text = key.toString();
    for (int row = 0; row < m_keys.size(); ++row) {
        if (m_keys.at(row).toString() == text)
            return row;
    }
    return -1;
}

QVector<QVariant> KeysetCursor::convertRow(const Cursor &cursor, int firstColumn) const
{
    QVector<QVariant> values(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        values[i] = valueFromStorage(cursor.value(firstColumn + i), m_types.at(i));
    return values;
}

QVector<QVariant> KeysetCursor::values(int row)
{
    const int page = row / PageSize;
    auto found = m_pages.constFind(page);
    if (found == m_pages.constEnd()) {
        fetchPage(page);
        found = m_pages.constFind(page);
    }
    return found->at(row % PageSize);
}

void KeysetCursor::fetchPage(int page)
{
    const int first = page * PageSize;
    const int last = qMin(size(), first + PageSize);
    QVariantList keys;
    QStringList marks;
    QHash<QString, int> position;
    for (int row = first; row < last; ++row) {
        keys.append(m_keys.at(row));
        marks.append(QStringLiteral("?"));
        position.insert(m_keys.at(row).toString(), row - first);
    }
    QVector<QVector<QVariant>> rows(last - first, QVector<QVariant>(m_columns.size()));
    if (!keys.isEmpty()) {
        const QString sql = QLatin1String("SELECT ") + keyName() + QLatin1String(", ") + selectList()
            + QLatin1String(" FROM ") + m_engine.quoteName(m_table) + QLatin1String(" WHERE ") + keyName()
            + QLatin1String(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        const std::unique_ptr<Cursor> cursor = m_engine.query(sql, keys);
        while (cursor->next()) {
            const auto at = position.constFind(cursor->value(0).toString());
            if (at != position.constEnd())
                rows[*at] = convertRow(*cursor, 1);
        }
    }
    if (m_pages.size() >= CachedPages)
        m_pages.remove(m_pageAge.takeFirst());
    m_pages.insert(page, rows);
    m_pageAge.append(page);
}

QVector<QVariant> KeysetCursor::fetchByKey(const QVariant &key)
{
    const QString sql = QLatin1String("SELECT ") + selectList() + QLatin1String(" FROM ")
        + m_engine.quoteName(m_table) + QLatin1String(" WHERE ") + keyName() + QLatin1String(" = ?");
    const std::unique_ptr<Cursor> cursor = m_engine.query(sql, {key});
    if (!cursor->next())
        return {};
    return convertRow(*cursor, 0);
}

void KeysetCursor::insertKey(int before, const QVariant &key)
{
    m_keys.insert(qBound(0, before, size()), key);
    invalidate();
}

void KeysetCursor::removeKey(int row)
{
    m_keys.remove(row);
    invalidate();
}

void KeysetCursor::setKey(int row, const QVariant &key)
{
    m_keys[row] = key;
    invalidate();
}

void KeysetCursor::invalidate()
{
    m_pages.clear();
    m_pageAge.clear();
}
