#include "database/dataset/sqlquery.h"

#include "database/dataset/storedvalue.h"
#include "database/engines/engine.h"

SqlQuery::SqlQuery(Engine *engine, QObject *parent) : DataSet(parent), m_engine(engine)
{
}

void SqlQuery::requireClosed() const
{
    if (isActive())
        throw DatabaseError(QStringLiteral("Die Abfrage ist geöffnet und kann nicht geändert werden."));
}

void SqlQuery::setEngine(Engine *engine)
{
    requireClosed();
    m_engine = engine;
}

void SqlQuery::setSql(const QString &sql, const QVariantList &parameters)
{
    requireClosed();
    m_sql = sql;
    m_parameters = parameters;
}

QList<QVariantList> SqlQuery::execute(QList<ColumnInfo> &columns) const
{
    if (!m_engine)
        throw DatabaseError(QStringLiteral("Die Abfrage hat keine Datenbankverbindung."));
    if (m_sql.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("Die Abfrage enthält keine SQL-Anweisung."));
    if (!m_engine->isOpen())
        m_engine->open();
    const std::unique_ptr<Cursor> cursor = m_engine->query(m_sql, m_parameters);
    columns = cursor->columns();
    QList<QVariantList> rows;
    while (cursor->next())
        rows.append(cursor->row());
    return rows;
}

void SqlQuery::openData()
{
    QList<ColumnInfo> columns;
    const QList<QVariantList> rows = execute(columns);
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnInfo &column = columns.at(i);
        FieldType type = column.declaredType.isEmpty() ? FieldType::Unknown : fieldTypeOfColumn(column);
        if (type == FieldType::Unknown) {
            type = FieldType::String;
            for (const QVariantList &row : rows) {
                if (!row.at(i).isNull()) {
                    type = fieldTypeOfValue(row.at(i));
                    break;
                }
            }
        }
        Field *field = addField(column.name, type, column.size > 0 && isStringType(type) ? column.size : 0);
        field->setPrecision(qMax(0, column.precision));
    }
    fillStore(rows);
}

void SqlQuery::fillStore(const QList<QVariantList> &rows)
{
    m_store.clear();
    for (const QVariantList &row : rows) {
        QVector<QVariant> values(fieldCount());
        for (int i = 0; i < fieldCount(); ++i)
            values[i] = valueFromStorage(row.at(i), field(i)->type());
        m_store.insert(m_store.rowCount(), values);
    }
}

void SqlQuery::closeData()
{
    m_store.clear();
}

void SqlQuery::refreshData()
{
    QList<ColumnInfo> columns;
    const QList<QVariantList> rows = execute(columns);
    if (columns.size() != fieldCount())
        throw DatabaseError(QStringLiteral("Die Spalten der Abfrage haben sich geändert."));
    fillStore(rows);
}

void SqlQuery::reloadRows()
{
    m_store.arrange(activeFilter(), sortKeys());
}

static DatabaseError readOnlyError()
{
    return DatabaseError(QStringLiteral("Das Ergebnis einer Abfrage kann nicht geändert werden."));
}

int SqlQuery::insertRow(int, QVector<QVariant> &)
{
    throw readOnlyError();
}

void SqlQuery::updateRow(int, const QVector<QVariant> &, const QVector<bool> &)
{
    throw readOnlyError();
}

void SqlQuery::deleteRow(int, const QVector<QVariant> &)
{
    throw readOnlyError();
}
