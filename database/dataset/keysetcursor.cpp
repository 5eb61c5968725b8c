#include "database/dataset/keysetcursor.h"

#include "database/dataset/recordfilter.h"
#include "database/dataset/storedvalue.h"
#include "database/engines/engine.h"

#include <algorithm>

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

void KeysetCursor::keysChanged()
{
    m_intRows.invalidate();
    m_keyRows.clear();
}

void KeysetCursor::clearKeys()
{
    keysChanged();
    m_integral = true;
    m_intKeys.clear();
    m_keys.clear();
}

void KeysetCursor::appendKey(const QVariant &key)
{
    const int type = key.userType();
    if (m_integral && (type == QMetaType::LongLong || type == QMetaType::Int)) {
        m_intKeys.append(key.toLongLong());
        return;
    }
    if (m_integral) {
        m_keys.reserve(m_intKeys.size() + 1);
        for (const qint64 value : std::as_const(m_intKeys))
            m_keys.append(value);
        m_intKeys.clear();
        m_integral = false;
    }
    m_keys.append(key);
}

QString KeysetCursor::selectSql(const QString &columns, bool ordered) const
{
    QString sql = QLatin1String("SELECT ") + keyName() + columns + QLatin1String(" FROM ") + m_engine.quoteName(m_table);
    if (!m_where.isEmpty())
        sql += QLatin1String(" WHERE ") + m_where;
    if (ordered)
        sql += QLatin1String(" ORDER BY ") + orderTerms();
    return sql;
}

QString KeysetCursor::orderTerms() const
{
    return (m_orderBy.isEmpty() ? QString() : m_orderBy + QLatin1String(", ")) + keyName();
}

void KeysetCursor::load(const QString &where, const QVariantList &parameters, const QString &orderBy,
                        const RecordFilter *memoryFilter)
{
    invalidate();
    clearKeys();
    m_where = where;
    m_parameters = parameters;
    m_orderBy = orderBy;
    m_inLoadOrder = true;
    QString columns;
    if (memoryFilter) {
        for (const int index : memoryFilter->fields())
            columns += QLatin1String(", ") + m_engine.quoteName(m_columns.at(index));
    }
    // In key order SQLite must walk the whole table; unordered it may read
    // the smallest index instead, and sorting the integer keys here is cheap.
    const bool sortHere = orderBy.isEmpty() && m_keyColumn == QLatin1String("rowid");
    const QString sql = selectSql(columns, !sortHere);

    const std::unique_ptr<Cursor> cursor = m_engine.query(sql, parameters);
    if (!memoryFilter) {
        while (cursor->next())
            appendKey(cursor->value(0));
    } else {
        loadMatching(*cursor, *memoryFilter);
    }
    if (sortHere && m_integral)
        std::sort(m_intKeys.begin(), m_intKeys.end());
}

void KeysetCursor::loadMatching(Cursor &cursor, const RecordFilter &memoryFilter)
{
    const QVector<int> filterFields = memoryFilter.fields();
    QVector<QVariant> record(m_columns.size());
    while (cursor.next()) {
        for (int i = 0; i < filterFields.size(); ++i) {
            const int index = filterFields.at(i);
            record[index] = valueFromStorage(cursor.value(i + 1), m_types.at(index));
        }
        if (memoryFilter.matches(record))
            appendKey(cursor.value(0));
    }
}

std::unique_ptr<Cursor> KeysetCursor::scan(const QVector<int> &columns) const
{
    QString names;
    for (const int index : columns)
        names += QLatin1String(", ") + m_engine.quoteName(m_columns.at(index));
    return m_engine.query(selectSql(names, true), m_parameters);
}

bool KeysetCursor::isKey(int row, const QVariant &key) const
{
    if (m_integral) {
        bool ok = false;
        const qlonglong value = key.toLongLong(&ok);
        return ok && value == m_intKeys.at(row);
    }
    return m_keys.at(row).toString() == key.toString();
}

bool KeysetCursor::isKeyOf(int row, const Cursor &cursor) const
{
    if (m_integral) {
        const StoredCell key = cursor.storedCell(0);
        if (key.kind == StoredCell::Kind::Integer)
            return key.integer == m_intKeys.at(row);
    }
    return isKey(row, cursor.value(0));
}

int KeysetCursor::rowOfKey(const QVariant &key) const
{
    if (!key.isValid())
        return -1;
    if (m_integral) {
        bool ok = false;
        const qlonglong wanted = key.toLongLong(&ok);
        return ok ? m_intRows.find(m_intKeys, wanted) : -1;
    }
    if (m_keyRows.isEmpty()) {
        m_keyRows.reserve(m_keys.size());
        for (int row = m_keys.size() - 1; row >= 0; --row)
            m_keyRows.insert(m_keys.at(row).toString(), row);
    }
    return m_keyRows.value(key.toString(), -1);
}

QVector<QVariant> KeysetCursor::convertRow(const Cursor &cursor, int firstColumn) const
{
    QVector<QVariant> values(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        values[i] = valueFromStorage(cursor.value(firstColumn + i), m_types.at(i));
    return values;
}

const KeysetCursor::CachedRow &KeysetCursor::cachedRow(int row)
{
    const int page = row / PageSize;
    auto found = m_pages.constFind(page);
    if (found == m_pages.constEnd()) {
        fetchPage(page);
        found = m_pages.constFind(page);
    }
    return found->at(row % PageSize);
}

QVector<QVariant> KeysetCursor::values(int row)
{
    return cachedRow(row).values;
}

QVector<QVariant> KeysetCursor::storedValues(int row)
{
    return cachedRow(row).stored;
}

void KeysetCursor::fetchPage(int page)
{
    const int first = page * PageSize;
    const int last = qMin(size(), first + PageSize);
    QVariantList keys;
    QStringList marks;
    QHash<QString, int> position;
    for (int row = first; row < last; ++row) {
        const QVariant rowKey = key(row);
        keys.append(rowKey);
        marks.append(QStringLiteral("?"));
        position.insert(rowKey.toString(), row - first);
    }
    // A row another program deleted stays empty.
    QVector<CachedRow> rows(last - first);
    if (!keys.isEmpty()) {
        const QString sql = QLatin1String("SELECT ") + keyName() + QLatin1String(", ") + selectList()
            + QLatin1String(" FROM ") + m_engine.quoteName(m_table) + QLatin1String(" WHERE ") + keyName()
            + QLatin1String(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        const std::unique_ptr<Cursor> cursor = m_engine.query(sql, keys);
        while (cursor->next()) {
            const auto at = position.constFind(cursor->value(0).toString());
            if (at == position.constEnd())
                continue;
            CachedRow &cached = rows[*at];
            cached.values = convertRow(*cursor, 1);
            cached.stored.reserve(m_columns.size());
            for (int i = 0; i < m_columns.size(); ++i)
                cached.stored.append(cursor->value(1 + i));
        }
    }
    if (m_pages.size() >= CachedPages)
        m_pages.remove(m_pageAge.takeFirst());
    m_pages.insert(page, rows);
    m_pageAge.append(page);
}

bool KeysetCursor::holds(const QVariant &key) const
{
    const std::unique_ptr<Cursor> cursor = m_engine.query(QLatin1String("SELECT 1 FROM ") + m_engine.quoteName(m_table)
                                                              + QLatin1String(" WHERE ") + keyName()
                                                              + QLatin1String(" = ?"),
                                                          {key});
    return cursor->next();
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
    const int at = qBound(0, before, size());
    keysChanged();
    m_inLoadOrder = false;
    appendKey(key);
    if (m_integral)
        std::rotate(m_intKeys.begin() + at, m_intKeys.end() - 1, m_intKeys.end());
    else
        std::rotate(m_keys.begin() + at, m_keys.end() - 1, m_keys.end());
    invalidate();
}

void KeysetCursor::removeKey(int row)
{
    keysChanged();
    if (m_integral)
        m_intKeys.remove(row);
    else
        m_keys.remove(row);
    invalidate();
}

void KeysetCursor::setKey(int row, const QVariant &key)
{
    removeKey(row);
    insertKey(row, key);
}

void KeysetCursor::invalidate()
{
    m_pages.clear();
    m_pageAge.clear();
}
