#include "database/engines/engine.h"

#include <algorithm>

StoredCell Cursor::storedCell(int column) const
{
    Q_UNUSED(column);
    return {};
}

void Cursor::storedCells(int first, int count, StoredCell *cells) const
{
    for (int i = 0; i < count; ++i)
        cells[i] = storedCell(first + i);
}

bool Cursor::utf8Text(int column, QByteArrayView &text) const
{
    const StoredCell cell = storedCell(column);
    if (cell.kind != StoredCell::Kind::Text)
        return false;
    text = cell.text;
    return true;
}

QStringList Cursor::columnNames() const
{
    QStringList names;
    const QList<ColumnInfo> infos = columns();
    for (const ColumnInfo &info : infos)
        names.append(info.name);
    return names;
}

QVariantList Cursor::row() const
{
    QVariantList values;
    const int count = columnCount();
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(value(i));
    return values;
}

namespace {

class TextStatement final : public Statement
{
public:
    TextStatement(Engine &engine, const QString &sql) : m_engine(engine), m_sql(sql) {}
    qint64 exec(const QVariantList &params) override { return m_engine.exec(m_sql, params); }

private:
    Engine &m_engine;
    QString m_sql;
};

} // namespace

std::unique_ptr<Statement> Engine::prepare(const QString &sql)
{
    return std::make_unique<TextStatement>(*this, sql);
}

bool Engine::hasTable(const QString &table)
{
    return tableNames().contains(table, Qt::CaseInsensitive);
}

QStringList Engine::primaryKey(const QString &table)
{
    QList<ColumnInfo> infos = columns(table);
    infos.removeIf([](const ColumnInfo &info) { return !info.primaryKey; });
    std::stable_sort(infos.begin(), infos.end(),
                     [](const ColumnInfo &a, const ColumnInfo &b) { return a.keyPosition < b.keyPosition; });
    QStringList key;
    for (const ColumnInfo &info : std::as_const(infos))
        key.append(info.name);
    return key;
}

QString Engine::quoteName(const QString &name) const
{
    switch (dialect()) {
    case EngineDialect::MySql:
        return u'`' + QString(name).replace(u'`', QStringLiteral("``")) + u'`';
    case EngineDialect::SqlServer:
        return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
    case EngineDialect::Sqlite:
    case EngineDialect::PostgreSql:
    case EngineDialect::Firebird:
    case EngineDialect::Odbc:
        break;
    }
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString Engine::storedValueMatch(const QString &quotedColumn, const QVariant &stored, QVariantList &parameters) const
{
    parameters.append(stored);
    const bool text = stored.userType() == QMetaType::QString;
    switch (dialect()) {
    case EngineDialect::Sqlite:
        // A column's own collation (NOCASE) must not decide.
        return quotedColumn + (text ? QStringLiteral(" IS ? COLLATE BINARY") : QStringLiteral(" IS ?"));
    case EngineDialect::MySql:
        // Its collations ignore letter case and pad with blanks; bytes do neither.
        if (text)
            return QStringLiteral("CAST(CONVERT(%1 USING utf8mb4) AS BINARY) <=> CAST(CONVERT(? USING utf8mb4) AS BINARY)")
                .arg(quotedColumn);
        // A FLOAT comes back in its six digits, which no double equals; as
        // text both read the same. A DOUBLE's text is exact, so it adds nothing.
        if (stored.userType() == QMetaType::Double) {
            parameters.append(stored);
            return QStringLiteral("(%1 <=> ? OR CAST(%1 AS CHAR) = CAST(? AS CHAR))").arg(quotedColumn);
        }
        return quotedColumn + QStringLiteral(" <=> ?");
    case EngineDialect::PostgreSql:
    case EngineDialect::Firebird:
        return quotedColumn + QStringLiteral(" IS NOT DISTINCT FROM ?");
    case EngineDialect::SqlServer:
    case EngineDialect::Odbc:
        break;
    }
    // The column gives the parameter its type, which a bare "? IS NULL" lacks.
    return stored.isNull() ? QStringLiteral("(%1 IS NULL OR %1 = ?)").arg(quotedColumn) : quotedColumn + QStringLiteral(" = ?");
}

QString Engine::foldExpression(const QString &expr) const
{
    return QStringLiteral("lower(") + expr + u')';
}

QString Engine::caseBlindCandidates(const QString &, const QString &, bool, QVariantList &) const
{
    return {};
}

QString Engine::sortExpression(const QString &expr) const
{
    switch (dialect()) {
    case EngineDialect::MySql:
        // Whatever the column's character set.
        return QStringLiteral("convert(") + expr + QStringLiteral(" using utf8mb4) collate utf8mb4_german2_ci");
    case EngineDialect::SqlServer:
        return expr + QStringLiteral(" collate German_PhoneBook_CI_AS");
    default:
        return foldExpression(expr);
    }
}

Transaction::Transaction(Engine &engine)
    : m_engine(engine)
{
    m_engine.beginTransaction();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_engine.rollback();
    } catch (const DatabaseError &) {
        // A failed rollback leaves the database as the failed work left it;
        // a destructor has no one to report to.
    }
}

void Transaction::commit()
{
    m_engine.commit();
    m_done = true;
}

QString Engine::readOnlyMessage(const QString &displayName)
{
    return QStringLiteral("Die Datenbank \"%1\" ist schreibgeschützt: sie kann gelesen, aber nicht geändert werden.")
        .arg(displayName);
}
