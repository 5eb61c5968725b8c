#include "backends.h"

#include "database/dataset/memtable.h"
#include "database/engines/databaseerror.h"
#include "database/dataset/sqltable.h"
#include "database/engines/enginefactory.h"
#include "database/engines/sqliteengine.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

void fill(DataSet &dataSet, const QList<TestRow> &rows)
{
    for (const TestRow &row : rows) {
        dataSet.append();
        dataSet.fieldByName(QStringLiteral("Name"))->setValue(row.name);
        dataSet.fieldByName(QStringLiteral("City"))->setValue(row.city);
        dataSet.fieldByName(QStringLiteral("Amount"))->setValue(row.amount);
        if (!row.born.isEmpty())
            dataSet.fieldByName(QStringLiteral("Born"))->setValue(QDate::fromString(row.born, Qt::ISODate));
        dataSet.fieldByName(QStringLiteral("Active"))->setValue(row.active);
        dataSet.post();
    }
    dataSet.first();
}

class MemBackend final : public Backend
{
public:
    QString name() const override { return QStringLiteral("MemTable"); }

    std::unique_ptr<DataSet> create(const QList<TestRow> &rows, bool nameOptional) override
    {
        auto table = std::make_unique<MemTable>();
        table->addFieldDef(QStringLiteral("Id"), FieldType::AutoInc);
        table->addFieldDef(QStringLiteral("Name"), FieldType::String, 30, !nameOptional);
        table->addFieldDef(QStringLiteral("City"), FieldType::String, 30);
        table->addFieldDef(QStringLiteral("Amount"), FieldType::Float);
        table->addFieldDef(QStringLiteral("Born"), FieldType::Date);
        table->addFieldDef(QStringLiteral("Active"), FieldType::Boolean);
        table->createDataSet();
        fill(*table, rows);
        m_table = table.get();
        return table;
    }

    QStringList storedNames() override
    {
        const QString sort = m_table->sortFields();
        const bool filtered = m_table->isFiltered();
        m_table->setFiltered(false);
        m_table->setSortFields(QString());
        QStringList result = names(*m_table);
        m_table->setSortFields(sort);
        m_table->setFiltered(filtered);
        return result;
    }

private:
    MemTable *m_table = nullptr;
};

// A table of an engine, created fresh for every dataset.
class EngineBackend : public Backend
{
public:
    explicit EngineBackend(const QString &table) : m_table(table) {}

    std::unique_ptr<DataSet> create(const QList<TestRow> &rows, bool nameOptional) override
    {
        Engine &db = engine();
        if (db.hasTable(m_table))
            db.exec(QStringLiteral("DROP TABLE ") + db.quoteName(m_table));
        QString statement = createStatement().arg(db.quoteName(m_table));
        if (nameOptional)
            statement.replace(QLatin1String("varchar(30) not null"), QLatin1String("varchar(30)"));
        db.exec(statement);
        auto table = std::make_unique<SqlTable>(&db, m_table);
        table->open();
        fill(*table, rows);
        return table;
    }

    bool exec(const QString &sql) override
    {
        engine().exec(QString(sql).replace(QLatin1String("%1"), engine().quoteName(m_table)));
        return true;
    }

    QStringList storedNames() override
    {
        QStringList result;
        const std::unique_ptr<Cursor> cursor =
            engine().query(QStringLiteral("SELECT %2 FROM %1 ORDER BY %3")
                               .arg(engine().quoteName(m_table), engine().quoteName(QStringLiteral("Name")),
                                    engine().quoteName(QStringLiteral("Id"))));
        while (cursor->next())
            result.append(cursor->value(0).toString());
        return result;
    }

protected:
    virtual Engine &engine() = 0;
    // %1 is the quoted table name.
    virtual QString createStatement() const = 0;

private:
    QString m_table;
};

class SqliteBackend final : public EngineBackend
{
public:
    using EngineBackend::EngineBackend;

    QString name() const override { return QStringLiteral("SQLite"); }

protected:
    Engine &engine() override
    {
        if (!m_engine) {
            m_engine = std::make_unique<SqliteEngine>(m_folder.filePath(QStringLiteral("test.db")),
                                                      SqliteEngine::OpenMode::CreateFile);
            m_engine->open();
        }
        return *m_engine;
    }

    QString createStatement() const override
    {
        return QStringLiteral("CREATE TABLE %1 (Id integer primary key autoincrement, Name varchar(30) not null, "
                              "City varchar(30), Amount double, Born date, Active logical)");
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<SqliteEngine> m_engine;
};

// A table on a server the test command started.
class ServerBackend final : public EngineBackend
{
public:
    ServerBackend(const QString &table, QString name, const char *variable, QString statement)
        : EngineBackend(table), m_name(std::move(name)), m_variable(variable), m_statement(std::move(statement))
    {
    }

    QString name() const override { return m_name; }

    // The suites write their statements as MySQL takes them; PostgreSQL
    // folds unquoted names to lower case, so the table's names are quoted.
    bool exec(const QString &sql) override
    {
        if (engine().dialect() != EngineDialect::PostgreSql)
            return EngineBackend::exec(sql);
        static const QRegularExpression names(QStringLiteral("\\b(Id|Name|City|Amount|Born|Active|Extra|Person)\\b"));
        return EngineBackend::exec(QString(sql).replace(names, QStringLiteral("\"\\1\"")));
    }

protected:
    Engine &engine() override
    {
        if (!m_engine) {
            const QString connection = qEnvironmentVariable(m_variable);
            if (connection.isEmpty())
                throw DatabaseError(QStringLiteral("%1 is not set: no %2 server for the tests")
                                        .arg(QLatin1String(m_variable), m_name));
            m_engine = createEngine(connection);
            m_engine->open();
        }
        return *m_engine;
    }

    QString createStatement() const override { return m_statement; }

private:
    QString m_name;
    const char *m_variable;
    QString m_statement;
    std::unique_ptr<Engine> m_engine;
};

} // namespace

std::unique_ptr<Backend> makeBackend(const QString &name, const QString &table)
{
    if (name == QLatin1String("MemTable"))
        return std::make_unique<MemBackend>();
    if (name == QLatin1String("SQLite"))
        return std::make_unique<SqliteBackend>(table);
    // A table of MyISAM, as older installations made them, keeps no
    // transactions: the checks of a write must hold in one statement.
    if (name == QLatin1String("MariaDB"))
        return std::make_unique<ServerBackend>(
            table, name, "VELMORA_TEST_MYSQL",
            QStringLiteral("CREATE TABLE %1 (Id int(11) auto_increment primary key, Name varchar(30) not null, "
                           "City varchar(30), Amount double, Born date, Active tinyint(1)) "
                           "ENGINE=MyISAM DEFAULT CHARSET=latin1 COLLATE=latin1_german1_ci"));
    if (name == QLatin1String("PostgreSQL"))
        return std::make_unique<ServerBackend>(
            table, name, "VELMORA_TEST_PGSQL",
            QStringLiteral("CREATE TABLE %1 (\"Id\" serial primary key, \"Name\" varchar(30) not null, "
                           "\"City\" varchar(30), \"Amount\" double precision, \"Born\" date, \"Active\" boolean)"));
    return nullptr;
}

QStringList backendNames()
{
    QStringList names = {QStringLiteral("MemTable"), QStringLiteral("SQLite")};
    const bool ci = qEnvironmentVariable("CI") == QLatin1String("true");
    if (qEnvironmentVariableIsSet("VELMORA_TEST_MYSQL") || ci)
        names.append(QStringLiteral("MariaDB"));
    if (qEnvironmentVariableIsSet("VELMORA_TEST_PGSQL") || ci)
        names.append(QStringLiteral("PostgreSQL"));
    return names;
}

QList<TestRow> sampleRows()
{
    return {
        {QStringLiteral("Müller"), QStringLiteral("Zürich"), 12.5, QStringLiteral("1970-03-05"), true},
        {QStringLiteral("Bauer"), QStringLiteral("Bern"), 3, QString(), false},
        {QStringLiteral("Özdemir"), QStringLiteral("Basel"), 100.25, QStringLiteral("1985-12-24"), true},
        {QStringLiteral("meier"), QStringLiteral("zürich"), 0, QStringLiteral("2001-07-01"), false},
        {QStringLiteral("Äbi"), QStringLiteral("Luzern"), -7.75, QStringLiteral("1999-01-31"), true},
    };
}

QStringList names(DataSet &dataSet)
{
    QStringList result;
    for (dataSet.first(); !dataSet.eof(); dataSet.next())
        result.append(dataSet.fieldByName(QStringLiteral("Name"))->displayText());
    return result;
}
