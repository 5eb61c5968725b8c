#include "fieldtables.h"

#include "database/dataset/field.h"
#include "database/dataset/sqltable.h"
#include "database/engines/databaseerror.h"
#include "database/engines/enginefactory.h"
#include "database/engines/sqliteengine.h"

using namespace Qt::StringLiterals;

FieldTable::FieldTable(const QString &engineName, const QString &table) : m_table(table)
{
    QString create;
    if (engineName == u"MariaDB") {
        const QString connection = qEnvironmentVariable("VELMORA_TEST_MYSQL");
        if (connection.isEmpty())
            throw DatabaseError(u"VELMORA_TEST_MYSQL is not set: no MariaDB server for the tests"_s);
        m_engine = createEngine(connection);
        create = u"CREATE TABLE %1 (Id int(11) auto_increment primary key, Title varchar(20), "
                 "Note longtext, Doc longtext) DEFAULT CHARSET=utf8mb4"_s.arg(table);
    } else {
        m_engine = std::make_unique<SqliteEngine>(m_folder.filePath(u"notes.mdb"_s), SqliteEngine::OpenMode::CreateFile);
        create = u"CREATE TABLE %1 (Id integer primary key autoincrement, Title varchar(20), "
                 "Note memo, Doc memo)"_s.arg(table);
    }
    m_engine->open();
    if (m_engine->hasTable(table))
        m_engine->exec(u"DROP TABLE "_s + table);
    m_engine->exec(create);
    m_engine->exec(u"INSERT INTO %1 (Title) VALUES ('eins')"_s.arg(table));
    auto sqlTable = std::make_unique<SqlTable>(m_engine.get(), table);
    sqlTable->open();
    m_dataSet = std::move(sqlTable);
}

FieldTable::~FieldTable()
{
    m_dataSet.reset();
    if (m_engine && m_engine->hasTable(m_table))
        m_engine->exec(u"DROP TABLE "_s + m_table);
}

QVariant FieldTable::stored(const QString &column)
{
    const std::unique_ptr<Cursor> cursor = m_engine->query(u"SELECT %1 FROM %2 ORDER BY Id"_s.arg(column, m_table));
    return cursor->next() ? cursor->value(0) : QVariant();
}

QStringList FieldTable::engineNames()
{
    QStringList names = {u"SQLite"_s};
    if (qEnvironmentVariableIsSet("VELMORA_TEST_MYSQL") || qEnvironmentVariable("CI") == u"true")
        names.append(u"MariaDB"_s);
    return names;
}
