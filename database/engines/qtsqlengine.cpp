#include "database/engines/qtsqlengine.h"

#include "database/engines/jetsyntax.h"
#include "database/engines/rawtext.h"

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

QString uniqueConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("velmora-%1").arg(counter.fetchAndAddRelaxed(1));
}

// A type word for a value type, where the driver tells no declared type.
QString typeWord(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Bool:
        return QStringLiteral("logical");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QStringLiteral("integer");
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QStringLiteral("bigint");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("double");
    case QMetaType::QDate:
        return QStringLiteral("date");
    case QMetaType::QTime:
        return QStringLiteral("time");
    case QMetaType::QDateTime:
        return QStringLiteral("datetime");
    case QMetaType::QByteArray:
        return QStringLiteral("blob");
    case QMetaType::QString:
        return QStringLiteral("varchar");
    default:
        return QString();
    }
}

ColumnInfo fieldInfo(const QSqlField &field)
{
    ColumnInfo info;
    info.name = field.name();
    info.declaredType = typeWord(field.metaType());
    info.size = field.length();
    info.precision = field.precision();
    info.notNull = field.requiredStatus() == QSqlField::Required;
    info.autoIncrement = field.isAutoValue();
    // Not every driver reports defaults.
    info.hasDefault = true;
    return info;
}

// A driver's message without the password, should a driver ever echo it.
QString withoutPassword(const QString &message, const QString &password)
{
    return password.isEmpty() ? message : QString(message).replace(password, QStringLiteral("***"));
}

class QtSqlCursor final : public Cursor
{
public:
    QtSqlCursor(QSqlQuery query, QString source, QString password)
        : m_query(std::move(query)), m_source(std::move(source)), m_password(std::move(password))
    {
    }

    int columnCount() const override { return m_query.record().count(); }

    QList<ColumnInfo> columns() const override
    {
        QList<ColumnInfo> infos;
        const QSqlRecord record = m_query.record();
        for (int i = 0; i < record.count(); ++i)
            infos.append(fieldInfo(record.field(i)));
        return infos;
    }

    bool next() override
    {
        if (m_query.next())
            return true;
        if (m_query.lastError().isValid())
            throw DatabaseError(QStringLiteral("Datensätze können nicht gelesen werden (%1): %2")
                                    .arg(m_source, withoutPassword(m_query.lastError().text(), m_password)));
        return false;
    }

    QVariant value(int column) const override
    {
        const QVariant value = m_query.value(column);
        return value.isNull() ? QVariant() : value;
    }

private:
    QSqlQuery m_query;
    QString m_source;
    QString m_password;
};

} // namespace

QtSqlEngine::QtSqlEngine(Settings settings)
    : m_settings(std::move(settings)), m_connectionName(uniqueConnectionName())
{
}

QtSqlEngine::~QtSqlEngine()
{
    close();
}

QString QtSqlEngine::displayName() const
{
    if (m_settings.driver == u"QODBC")
        return QStringLiteral("ODBC");
    if (m_settings.host.isEmpty())
        return m_settings.database;
    return m_settings.host + u'/' + m_settings.database;
}

QString QtSqlEngine::cleaned(const QString &message) const
{
    return withoutPassword(message, m_settings.password);
}

void QtSqlEngine::open()
{
    if (isOpen())
        return;
    if (!QSqlDatabase::isDriverAvailable(m_settings.driver))
        throw DatabaseError(QStringLiteral("Der Datenbanktreiber \"%1\" ist nicht installiert.").arg(m_settings.driver));
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(m_settings.driver, m_connectionName);
    db.setHostName(m_settings.host);
    if (m_settings.port > 0)
        db.setPort(m_settings.port);
    db.setDatabaseName(m_settings.database);
    db.setUserName(m_settings.user);
    db.setPassword(m_settings.password);
    db.setConnectOptions(m_settings.options);
    if (!db.open()) {
        const QString message = cleaned(db.lastError().text());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw DatabaseError(
            QStringLiteral("Die Verbindung zur Datenbank \"%1\" kann nicht hergestellt werden: %2").arg(displayName(), message));
    }
    if (m_settings.dialect == EngineDialect::PostgreSql)
        m_icuGerman = query(QStringLiteral("select 1 from pg_collation where collname = 'de-x-icu'"))->next();
}

QString QtSqlEngine::sortExpression(const QString &expr) const
{
    if (!m_icuGerman)
        return Engine::sortExpression(expr);
    // There is no telephone-book collation by name; the dictionary one
    // orders as a telephone book does once umlauts and "ß" are spelt out.
    QString spelt = QStringLiteral("lower((%1) collate \"de-x-icu\")").arg(expr);
    for (const char *const pair : {"äae", "öoe", "üue", "ßss"}) {
        const QString letters = QString::fromUtf8(pair);
        spelt = QStringLiteral("replace(%1, '%2', '%3')").arg(spelt, letters.left(1), letters.mid(1));
    }
    return spelt + QStringLiteral(" collate \"de-x-icu\"");
}

void QtSqlEngine::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_inTransaction = false;
}

bool QtSqlEngine::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase QtSqlEngine::checkedDatabase() const
{
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Die Datenbank \"%1\" ist nicht geöffnet.").arg(displayName()));
    return QSqlDatabase::database(m_connectionName, false);
}

namespace {

// A value as the driver is to bind it.
QVariant boundValue(const QVariant &param, EngineDialect dialect)
{
    // A text of bad UTF-8 goes as its bytes; the server takes or refuses them.
    if (param.typeId() == qMetaTypeId<RawText>())
        return param.value<RawText>().bytes;
    // QPSQL sends a date and time with the program's UTC offset, which the
    // server turns into its own zone's wall-clock time in a timestamp
    // column; the wall-clock time alone is stored and compared as it is.
    if (dialect == EngineDialect::PostgreSql && param.typeId() == QMetaType::QDateTime && !param.isNull())
        return param.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return param;
}

// Runs sql on query, binding params in order when there are any.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &params, EngineDialect dialect)
{
    if (params.isEmpty())
        return query.exec(sql);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &param : params)
        query.addBindValue(boundValue(param, dialect));
    return query.exec();
}

} // namespace

qint64 QtSqlEngine::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery query(checkedDatabase());
    const bool ok = run(query, sql, params, m_settings.dialect);
    if (!ok) {
        // MySQL's ER_DUP_ENTRY, or the SQLSTATE of a unique violation.
        const QString code = query.lastError().nativeErrorCode();
        const bool duplicate = code == u"1062" || code == u"23505";
        throw DatabaseError(QStringLiteral("Die Anweisung kann nicht ausgeführt werden (%1): %2")
                                .arg(displayName(), cleaned(query.lastError().text())),
                            duplicate ? DatabaseError::Kind::DuplicateKey : DatabaseError::Kind::General);
    }
    // QPSQL asks the server for lastval() here, which fails, and so aborts a
    // transaction, after an insert that drew no sequence: lastInsertId() asks
    // only when a key is wanted.
    if (m_settings.dialect == EngineDialect::PostgreSql)
        return query.numRowsAffected();
    const QVariant id = query.lastInsertId();
    if (id.isValid() && !id.isNull() && id.toLongLong() != 0)
        m_lastInsertId = id;
    return query.numRowsAffected();
}

std::unique_ptr<Cursor> QtSqlEngine::query(const QString &sql, const QVariantList &params)
{
    QSqlQuery query(checkedDatabase());
    query.setForwardOnly(true);
    const bool ok = run(query, sql, params, m_settings.dialect);
    if (!ok)
        throw DatabaseError(QStringLiteral("Die Abfrage kann nicht ausgeführt werden (%1): %2")
                                .arg(displayName(), cleaned(query.lastError().text())));
    return std::make_unique<QtSqlCursor>(std::move(query), displayName(), m_settings.password);
}

QStringList QtSqlEngine::tableNames()
{
    QStringList names = checkedDatabase().tables(QSql::Tables);
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QList<ColumnInfo> QtSqlEngine::mySqlColumns(const QString &table)
{
    QList<ColumnInfo> infos;
    const std::unique_ptr<Cursor> cursor =
        query(QStringLiteral("select c.column_name, c.column_type, c.is_nullable, c.column_key, c.extra, "
                             "k.seq_in_index, c.column_default, c.is_generated from information_schema.columns c "
                             "left join information_schema.statistics k on k.table_schema = c.table_schema "
                             "and k.table_name = c.table_name and k.column_name = c.column_name "
                             "and k.index_name = 'PRIMARY' "
                             "where c.table_schema = database() and c.table_name = ? order by c.ordinal_position"),
              {table});
    while (cursor->next()) {
        ColumnInfo info = JetSyntax::declaredColumn(cursor->value(0).toString(), cursor->value(1).toString());
        info.notNull = cursor->value(2).toString() == u"NO";
        info.keyPosition = cursor->value(5).toInt();
        info.primaryKey = info.keyPosition != 0;
        info.autoIncrement = cursor->value(4).toString().contains(QStringLiteral("auto_increment"), Qt::CaseInsensitive);
        // MariaDB names a missing default NULL, MySQL gives null.
        const QVariant fallback = cursor->value(6);
        info.hasDefault = (!fallback.isNull() && fallback.toString().compare(u"NULL", Qt::CaseInsensitive) != 0)
                          || cursor->value(7).toString() != u"NEVER";
        infos.append(info);
    }
    return infos;
}

QList<ColumnInfo> QtSqlEngine::postgreSqlColumns(const QString &table)
{
    // The driver's record() folds an unquoted name to lower case; the
    // schemas create quoted, mixed-case names.
    QList<ColumnInfo> infos;
    const std::unique_ptr<Cursor> cursor = query(
        QStringLiteral("select c.column_name, c.data_type, c.character_maximum_length, c.numeric_precision, "
                       "c.numeric_scale, c.is_nullable, coalesce(c.column_default, ''), c.is_identity, "
                       "k.ordinal_position from information_schema.columns c "
                       "left join information_schema.table_constraints t on t.table_schema = c.table_schema "
                       "and t.table_name = c.table_name and t.constraint_type = 'PRIMARY KEY' "
                       "left join information_schema.key_column_usage k on k.constraint_schema = t.constraint_schema "
                       "and k.constraint_name = t.constraint_name and k.column_name = c.column_name "
                       "where c.table_schema = current_schema() and c.table_name = ? order by c.ordinal_position"),
        {table});
    while (cursor->next()) {
        QString type = cursor->value(1).toString();
        if (type.startsWith(QLatin1String("timestamp")))
            type = QStringLiteral("timestamp");
        else if (type.startsWith(QLatin1String("time")))
            type = QStringLiteral("time");
        else if (!cursor->value(2).isNull())
            type = QStringLiteral("varchar(%1)").arg(cursor->value(2).toInt());
        else if (type == u"numeric" && !cursor->value(3).isNull())
            type = QStringLiteral("numeric(%1,%2)").arg(cursor->value(3).toInt()).arg(cursor->value(4).toInt());
        ColumnInfo info = JetSyntax::declaredColumn(cursor->value(0).toString(), type);
        info.notNull = cursor->value(5).toString() == u"NO";
        info.keyPosition = cursor->value(8).toInt();
        info.primaryKey = info.keyPosition != 0;
        info.autoIncrement = cursor->value(6).toString().startsWith(QLatin1String("nextval("))
            || cursor->value(7).toString() == u"YES";
        info.hasDefault = !cursor->value(6).toString().isEmpty() || cursor->value(7).toString() == u"YES";
        infos.append(info);
    }
    return infos;
}

QVariant QtSqlEngine::lastInsertId()
{
    // QPSQL reports an OID, which tables have not had for long; the
    // session's last sequence value is the serial key just drawn.
    if (m_settings.dialect != EngineDialect::PostgreSql)
        return m_lastInsertId;
    const std::unique_ptr<Cursor> cursor = query(QStringLiteral("select lastval()"));
    return cursor->next() ? cursor->value(0) : QVariant();
}

QList<ColumnInfo> QtSqlEngine::columns(const QString &table)
{
    if (m_settings.dialect == EngineDialect::MySql)
        return mySqlColumns(table);
    if (m_settings.dialect == EngineDialect::PostgreSql)
        return postgreSqlColumns(table);
    QSqlDatabase db = checkedDatabase();
    const QSqlRecord record = db.record(table);
    const QSqlIndex key = db.primaryIndex(table);
    QList<ColumnInfo> infos;
    for (int i = 0; i < record.count(); ++i) {
        ColumnInfo info = fieldInfo(record.field(i));
        info.keyPosition = key.indexOf(info.name) + 1;
        info.primaryKey = info.keyPosition != 0;
        infos.append(info);
    }
    return infos;
}

void QtSqlEngine::beginTransaction()
{
    if (m_inTransaction)
        throw DatabaseError(QStringLiteral("Es läuft bereits eine Transaktion."));
    QSqlDatabase db = checkedDatabase();
    if (!db.transaction())
        throw DatabaseError(QStringLiteral("Die Transaktion kann nicht begonnen werden (%1): %2")
                                .arg(displayName(), cleaned(db.lastError().text())));
    m_inTransaction = true;
}

void QtSqlEngine::commit()
{
    QSqlDatabase db = checkedDatabase();
    if (!db.commit())
        throw DatabaseError(QStringLiteral("Die Transaktion kann nicht abgeschlossen werden (%1): %2")
                                .arg(displayName(), cleaned(db.lastError().text())));
    m_inTransaction = false;
}

void QtSqlEngine::rollback()
{
    QSqlDatabase db = checkedDatabase();
    m_inTransaction = false;
    if (!db.rollback())
        throw DatabaseError(QStringLiteral("Die Transaktion kann nicht zurückgenommen werden (%1): %2")
                                .arg(displayName(), cleaned(db.lastError().text())));
}
