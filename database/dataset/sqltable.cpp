#include "database/dataset/sqltable.h"

#include "database/dataset/field.h"
#include "database/dataset/keysetcursor.h"
#include "database/dataset/storedvalue.h"
#include "database/engines/engine.h"
#include "database/filter/textmatch.h"

#include <QSet>

namespace {

// A row of a keyset scan: the key, then the fields scanned, as stored.
class ScannedRow final : public ScannedRecord
{
public:
    ScannedRow(const Cursor &cursor, const QVector<FieldType> &types) : m_cursor(cursor), m_types(types) {}

    QVariant value(int column) const override
    {
        return valueFromStorage(m_cursor.value(column + 1), m_types.at(column));
    }

    QVariant storedValue(int column) const override { return m_cursor.value(column + 1); }

    bool utf8Text(int column, QByteArrayView &text) const override
    {
        const FieldType type = m_types.at(column);
        return (isStringType(type) || isMemoType(type)) && m_cursor.utf8Text(column + 1, text);
    }

    StoredCell storedCell(int column) const override { return m_cursor.storedCell(column + 1); }
    void storedCells(int first, int count, StoredCell *cells) const override
    {
        m_cursor.storedCells(first + 1, count, cells);
    }

    // Read from the stored bytes where they allow, as a QString costs more
    // than the reading.
    bool localeText(int column, QString &text) const override
    {
        const FieldType type = m_types.at(column);
        QDate date;
        QTime time;
        if (isDateTimeType(type) && storedBytesParts(column, date, time)) {
            text = localeDateTimeText(date, time, type);
            return true;
        }
        return isDateTimeType(type) && storedDateTimeText(m_cursor.value(column + 1), type, text);
    }

    bool dateTimeParts(int column, QDate &date, QTime &time) const override
    {
        return isDateTimeType(m_types.at(column))
            && (storedBytesParts(column, date, time) || storedDateTimeParts(m_cursor.value(column + 1), date, time));
    }

private:
    bool storedBytesParts(int column, QDate &date, QTime &time) const
    {
        QByteArrayView text;
        return m_cursor.utf8Text(column + 1, text) && storedDateTimeParts(text, date, time);
    }

    const Cursor &m_cursor;
    QVector<FieldType> m_types;
};

} // namespace

SqlTable::SqlTable(Engine *engine, const QString &tableName, QObject *parent)
    : DataSet(parent), m_engine(engine), m_tableName(tableName)
{
}

SqlTable::~SqlTable() = default;

void SqlTable::requireClosed() const
{
    if (isActive())
        throw DatabaseError(QStringLiteral("Die Tabelle ist geöffnet und kann nicht umgestellt werden."));
}

void SqlTable::setEngine(Engine *engine)
{
    requireClosed();
    m_engine = engine;
}

void SqlTable::setTableName(const QString &tableName)
{
    requireClosed();
    m_tableName = tableName;
}

void SqlTable::openData()
{
    if (!m_engine)
        throw DatabaseError(QStringLiteral("Die Tabelle '%1' hat keine Datenbankverbindung.").arg(m_tableName));
    if (!m_engine->isOpen())
        m_engine->open();
    const QList<ColumnInfo> columns = m_engine->columns(m_tableName);
    if (columns.isEmpty())
        throw DatabaseError(QStringLiteral("Die Tabelle '%1' gibt es nicht.").arg(m_tableName));

    QStringList names;
    QVector<FieldType> types;
    QStringList keyColumns;
    m_leftOutWhenNull.clear();
    for (const ColumnInfo &column : columns) {
        const FieldType type = fieldTypeOfColumn(column);
        Field *field = addField(column.name, type, column.size > 0 && isStringType(type) ? column.size : 0);
        field->setPrecision(qMax(0, column.precision));
        field->setRequired(column.notNull && type != FieldType::AutoInc);
        names.append(column.name);
        types.append(type);
        if (column.primaryKey)
            keyColumns.append(column.name);
        if (column.primaryKey || column.autoIncrement || column.hasDefault || type == FieldType::AutoInc)
            m_leftOutWhenNull.append(field->index());
    }
    QString keyColumn = QStringLiteral("rowid");
    m_keyField = -1;
    if (m_engine->dialect() != EngineDialect::Sqlite) {
        if (keyColumns.size() != 1)
            throw DatabaseError(QStringLiteral("Die Tabelle '%1' braucht einen Primärschlüssel aus einem Feld.")
                                    .arg(m_tableName));
        keyColumn = keyColumns.first();
        m_keyField = static_cast<int>(names.indexOf(keyColumn));
    }
    m_keyset = std::make_unique<KeysetCursor>(*m_engine, m_tableName, keyColumn, names, types);
}

void SqlTable::closeData()
{
    m_inserts.clear();
    m_keyset.reset();
}

QString SqlTable::orderBy() const
{
    QStringList terms;
    for (const SortKey &key : sortKeys()) {
        const Field *sorted = field(key.field);
        QString term = m_engine->quoteName(sorted->name());
        if (isStringType(sorted->type()) || isMemoType(sorted->type()))
            term = m_engine->sortExpression(term);
        if (key.descending)
            term += QLatin1String(" DESC");
        terms.append(term);
    }
    return terms.join(QLatin1String(", "));
}

void SqlTable::reloadRows()
{
    const RecordFilter *filter = activeFilter();
    QString where;
    QVariantList parameters;
    if (filter)
        where = filter->sqlCondition(*m_engine, parameters);
    m_keyset->load(where, parameters, orderBy(), filter && where.isEmpty() ? filter : nullptr);
}

int SqlTable::scanRows(int fromRow, const QVector<int> &fields, const ScanVisitor &visit)
{
    if (fromRow > 0)
        return DataSet::scanRows(fromRow, fields, visit);
    // One statement brings the rows in the order of the key list. A row the
    // list does not show at that place is passed over; what the statement
    // does not bring is read row by row.
    QVector<FieldType> types;
    for (const int index : fields)
        types.append(m_keyset->columnType(index));
    const std::unique_ptr<Cursor> cursor = m_keyset->scan(fields);
    const ScannedRow record(*cursor, types);
    int row = 0;
    while (row < rowCount() && cursor->next()) {
        if (!m_keyset->isKeyOf(row, *cursor))
            continue;
        ++row;
        if (!visit(record))
            return row;
    }
    return DataSet::scanRows(row, fields, visit);
}

int SqlTable::rowCount() const
{
    return m_keyset ? m_keyset->size() : 0;
}

QVector<QVariant> SqlTable::rowValues(int row)
{
    return m_keyset->values(row);
}

bool SqlTable::storageCanModify() const
{
    return m_engine && !m_engine->isReadOnly();
}

QString SqlTable::storageReadOnlyMessage() const
{
    return m_engine ? Engine::readOnlyMessage(m_engine->displayName()) : DataSet::storageReadOnlyMessage();
}

bool SqlTable::rowStored(int row) const
{
    return m_keyset->holds(m_keyset->key(row));
}

QVariant SqlTable::rowKey(int row) const
{
    return m_keyset->key(row);
}

int SqlTable::rowOfKey(const QVariant &key) const
{
    return m_keyset ? m_keyset->rowOfKey(key) : -1;
}

Statement &SqlTable::insertStatement(const std::string &given)
{
    const auto found = m_inserts.find(given);
    if (found != m_inserts.end())
        return *found->second;
    constexpr size_t KeptStatements = 16;
    if (m_inserts.size() >= KeptStatements)
        m_inserts.clear();
    QByteArray named(fieldCount(), '1');
    for (int i = 0; i < m_leftOutWhenNull.size(); ++i)
        named[m_leftOutWhenNull.at(i)] = given.at(size_t(i));
    QStringList names;
    QStringList marks;
    for (int i = 0; i < fieldCount(); ++i) {
        if (named.at(i) == '0')
            continue;
        names.append(m_engine->quoteName(field(i)->name()));
        marks.append(QStringLiteral("?"));
    }
    QString sql = QLatin1String("INSERT INTO ") + m_engine->quoteName(m_tableName);
    if (names.isEmpty())
        sql += m_engine->dialect() == EngineDialect::MySql ? QStringLiteral(" () VALUES ()") : QStringLiteral(" DEFAULT VALUES");
    else
        sql += QLatin1String(" (") + names.join(QLatin1String(", ")) + QLatin1String(") VALUES (")
            + marks.join(QLatin1String(", ")) + QLatin1Char(')');
    return *m_inserts.emplace(given, m_engine->prepare(sql)).first->second;
}

QVariant SqlTable::writeNewRow(const QVector<QVariant> &values)
{
    // A null goes in as null, but where the database fills a field left out
    // (its key, a default), a null leaves it out. So an import prepares one
    // or two statements, however its records' empty values fall.
    std::string given(size_t(m_leftOutWhenNull.size()), '1');
    bool whole = true;
    for (int i = 0; i < m_leftOutWhenNull.size(); ++i) {
        if (values.at(m_leftOutWhenNull.at(i)).isNull()) {
            given[size_t(i)] = '0';
            whole = false;
        }
    }
    Statement &insert = insertStatement(given);
    if (whole) {
        insert.exec(values);
    } else {
        QVariantList parameters;
        parameters.reserve(fieldCount());
        for (int i = 0, left = 0; i < fieldCount(); ++i) {
            const bool optional = left < m_leftOutWhenNull.size() && m_leftOutWhenNull.at(left) == i;
            if (optional && given[size_t(left++)] == '0')
                continue;
            parameters.append(values.at(i));
        }
        insert.exec(parameters);
    }
    // A key given, to an auto-increment column too, is the key: PostgreSQL
    // has no last value to tell where its sequence was not drawn.
    if (m_keyField < 0 || values.at(m_keyField).isNull())
        return m_engine->lastInsertId();
    return values.at(m_keyField);
}

int SqlTable::insertRow(int before, QVector<QVariant> &values)
{
    const QVariant key = writeNewRow(values);
    const QVector<QVariant> stored = m_keyset->fetchByKey(key);
    if (!stored.isEmpty())
        values = stored;
    m_keyset->insertKey(before, key);
    return qBound(0, before, rowCount() - 1);
}

int SqlTable::addRow(int before, QVector<QVariant> &values)
{
    const QVariant key = writeNewRow(values);
    for (int i = 0; i < fieldCount(); ++i) {
        if ((i == m_keyField || field(i)->type() == FieldType::AutoInc) && values.at(i).isNull())
            values[i] = field(i)->convert(key);
    }
    m_keyset->insertKey(before, key);
    return qBound(0, before, rowCount() - 1);
}

QString SqlTable::unchangedCondition(int row, const QVector<QVariant> &read, const QVector<bool> &compared,
                                     QVariantList &parameters)
{
    // The values the engine gave back stand for what was read, so the
    // condition compares like with like whatever the column's type; a row
    // whose cached values already differ from what was read is refused here.
    const QVector<QVariant> stored = m_keyset->storedValues(row);
    if (stored.isEmpty()) {
        m_keyset->invalidate();
        throw recordGoneError();
    }
    QString condition = m_keyset->keyName() + QLatin1String(" = ?");
    parameters.append(m_keyset->key(row));
    for (int i = 0; i < fieldCount(); ++i) {
        if (!compared.at(i))
            continue;
        if (valueFromStorage(stored.at(i), field(i)->type()) != read.at(i)) {
            m_keyset->invalidate();
            throw recordChangedError();
        }
        condition += QLatin1String(" AND ")
            + m_engine->storedValueMatch(m_engine->quoteName(field(i)->name()), stored.at(i), parameters);
    }
    return condition;
}

void SqlTable::updateRow(int row, const QVector<QVariant> &values, const QVector<bool> &changed)
{
    // Compare and set in one statement: the update lands only while every
    // changed column still holds what was read when the edit began, so no
    // other program's change is overwritten unseen, on any engine.
    QStringList assignments;
    QVariantList parameters;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!changed.at(i))
            continue;
        assignments.append(m_engine->quoteName(field(i)->name()) + QLatin1String(" = ?"));
        parameters.append(values.at(i));
    }
    const QString where = unchangedCondition(row, originalValues(), changed, parameters);
    const qint64 affected = m_engine->exec(QLatin1String("UPDATE ") + m_engine->quoteName(m_tableName)
                                               + QLatin1String(" SET ") + assignments.join(QLatin1String(", "))
                                               + QLatin1String(" WHERE ") + where,
                                           parameters);
    if (affected == 0) {
        m_keyset->invalidate();
        throw recordGoneError();
    }
    if (m_keyField >= 0 && changed.at(m_keyField))
        m_keyset->setKey(row, values.at(m_keyField));
    else
        m_keyset->invalidate();
    for (const SortKey &sortKey : sortKeys()) {
        if (changed.at(sortKey.field))
            m_keyset->disorder();
    }
}

void SqlTable::deleteRow(int row, const QVector<QVariant> &read)
{
    QVariantList parameters;
    const QString where = unchangedCondition(row, read, QVector<bool>(fieldCount(), true), parameters);
    const qint64 affected = m_engine->exec(QLatin1String("DELETE FROM ") + m_engine->quoteName(m_tableName)
                                               + QLatin1String(" WHERE ") + where,
                                           parameters);
    if (affected == 0) {
        m_keyset->invalidate();
        throw recordGoneError();
    }
    m_keyset->removeKey(row);
}

int SqlTable::findRow(const QVector<int> &fieldIndexes, const QVariantList &values, int options)
{
    // The engine narrows the candidates (its collation may ignore letter
    // case where the search must not); the values decide.
    QStringList columns;
    QStringList conditions;
    QVariantList parameters;
    for (int i = 0; i < fieldIndexes.size(); ++i) {
        const Field *searched = field(fieldIndexes.at(i));
        const QString name = m_engine->quoteName(searched->name());
        columns.append(name);
        const QVariant &value = values.at(i);
        if (value.isNull() || !value.isValid()) {
            conditions.append(name + QLatin1String(" IS NULL"));
            continue;
        }
        const bool textual = value.userType() == QMetaType::QString;
        const bool folded = textual && (options & CaseInsensitive);
        // Folding the column leaves the engine no index; this narrows first.
        if (folded) {
            const QString candidates = m_engine->caseBlindCandidates(name, value.toString(), options & PartialKey,
                                                                     parameters);
            if (!candidates.isEmpty())
                conditions.append(candidates);
        }
        const QString column = folded ? m_engine->foldExpression(name) : name;
        const QString mark = folded ? m_engine->foldExpression(QStringLiteral("?")) : QStringLiteral("?");
        if (textual && (options & PartialKey)) {
            const bool sqlServer = m_engine->dialect() == EngineDialect::SqlServer;
            const QString substring = sqlServer ? QStringLiteral("SUBSTRING(") : QStringLiteral("substr(");
            conditions.append(substring + column + QLatin1String(", 1, ?) = ") + mark);
            // SQL Server counts UTF-16 units, the others characters.
            const QString text = value.toString();
            parameters.append(sqlServer ? text.size() : characterCount(text));
        } else {
            conditions.append(column + QLatin1String(" = ") + mark);
        }
        parameters.append(value);
    }
    // While the rows stand in the order the engine gave them, the first
    // match in that order that is shown is the one; otherwise every match is
    // looked up. A record the filter leaves out has no row.
    const bool ordered = m_keyset->inLoadOrder();
    const std::unique_ptr<Cursor> cursor = m_engine->query(
        QLatin1String("SELECT ") + m_keyset->keyName() + QLatin1String(", ") + columns.join(QLatin1String(", "))
            + QLatin1String(" FROM ") + m_engine->quoteName(m_tableName) + QLatin1String(" WHERE ")
            + conditions.join(QLatin1String(" AND "))
            + (ordered ? QLatin1String(" ORDER BY ") + m_keyset->orderTerms() : QString()),
        parameters);
    int first = -1;
    while (cursor->next()) {
        bool all = true;
        for (int i = 0; i < fieldIndexes.size() && all; ++i) {
            const QVariant stored = valueFromStorage(cursor->value(i + 1), field(fieldIndexes.at(i))->type());
            all = locateMatches(stored, values.at(i), options);
        }
        const int row = all ? m_keyset->rowOfKey(cursor->value(0)) : -1;
        if (row >= 0 && ordered)
            return row;
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

namespace {

enum class TextReach { Searched, Never, Unknown };

// Whether a field's text could contain the (lower-case) search text, and so
// whether the engine must search it: texts are searched in the database;
// numbers, dates and flags cannot hold a text with other letters.
TextReach textReach(FieldType type, const QString &text)
{
    if (isStringType(type) || isMemoType(type) || type == FieldType::Graphic || type == FieldType::Bytes
        || type == FieldType::FmtMemo)
        return TextReach::Searched;
    const auto onlyOf = [&](QLatin1String allowed) {
        for (const QChar c : text) {
            if (!allowed.contains(c))
                return false;
        }
        return true;
    };
    if (type == FieldType::Boolean) {
        return (QLatin1String("true").contains(text) || QLatin1String("false").contains(text))
                   ? TextReach::Unknown
                   : TextReach::Never;
    }
    if (isNumericType(type) || isDateTimeType(type))
        return onlyOf(QLatin1String("0123456789.,:+- e")) ? TextReach::Unknown : TextReach::Never;
    if (type == FieldType::Blob)
        return onlyOf(QLatin1String("0123456789abcdefx")) ? TextReach::Unknown : TextReach::Never;
    return TextReach::Unknown;
}

} // namespace

std::optional<QVector<int>> SqlTable::candidateRows(const QVector<int> &fieldIndexes, const QString &text)
{
    // The database finds the few rows holding a rare word far faster than
    // reading every record; only SQLite has the matching function.
    if (m_engine->dialect() != EngineDialect::Sqlite || text.isEmpty())
        return std::nullopt;
    const QString lower = text.toLower();
    // SQLite's own LIKE is quicker than ours, and where it agrees it serves.
    const bool plainLike = TextMatch::asciiLikeAgrees(text);
    const auto like = [&](const QString &column) {
        return plainLike ? QString(column + QLatin1String(" LIKE ?"))
                         : QString(QLatin1String("vlm_like(") + column + QLatin1String(", ?)"));
    };
    QStringList conditions;
    QVariantList parameters;
    for (const int index : fieldIndexes) {
        const Field *searched = field(index);
        switch (textReach(searched->type(), lower)) {
        case TextReach::Unknown:
            return std::nullopt;
        case TextReach::Never:
            break;
        case TextReach::Searched:
            conditions.append(like(isStringType(searched->type()) || isMemoType(searched->type())
                                       ? m_engine->quoteName(searched->name())
                                       : QLatin1String("CAST(") + m_engine->quoteName(searched->name())
                                             + QLatin1String(" AS TEXT)")));
            parameters.append(QString(u'%' + text + u'%'));
            break;
        }
    }
    QVector<int> rows;
    if (conditions.isEmpty())
        return rows;
    const std::unique_ptr<Cursor> cursor = m_engine->query(
        QLatin1String("SELECT ") + m_keyset->keyName() + QLatin1String(" FROM ") + m_engine->quoteName(m_tableName)
            + QLatin1String(" WHERE ") + conditions.join(QLatin1String(" OR ")),
        parameters);
    QSet<qint64> keys;
    while (cursor->next())
        keys.insert(cursor->value(0).toLongLong());
    const int count = m_keyset->size();
    for (int row = 0; row < count && !keys.isEmpty(); ++row) {
        if (keys.contains(m_keyset->key(row).toLongLong()))
            rows.append(row);
    }
    return rows;
}
