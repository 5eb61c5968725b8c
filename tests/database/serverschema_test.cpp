#include "database/adolib/adolib.h"
#include "programs/velmora-db/dbcommandline.h"
#include "database/schema/schemas.h"
#include "qtprinters.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <QTextStream>

namespace {

ColumnInfo column(Engine &engine, const char *table, const char *name)
{
    const QList<ColumnInfo> columns = engine.columns(QString::fromUtf8(table));
    for (const ColumnInfo &info : columns) {
        if (info.name == QString::fromUtf8(name))
            return info;
    }
    ADD_FAILURE() << table << "." << name << " missing";
    return ColumnInfo();
}

// Every statement the MySQL dialect generates for both built-in schemas runs
// on a real MariaDB, and the tables read back as the schema wrote them.
TEST(ServerSchema, BothSchemasCreateInTheMySqlDialect)
{
    VELMORA_REQUIRE_SERVER();
    const struct
    {
        const char *name;
        QStringList text;
        const char *tables;
    } schemas[] = {
        {"office", OfficeSchema(), "AddrContact,Address,Article,Company,Ini,Inix,Status,"},
        {"address", AddressSchema(), "AddrContact,Address,Ini,Inix,Status,"},
    };
    for (const auto &schema : schemas) {
        SCOPED_TRACE(schema.name);
        TestServer::ScratchDatabase scratch;
        TADOLib lib;
        lib.DBCom = schema.text;
        Connection connection;
        ASSERT_TRUE(lib.ADOOpen(&connection, scratch.connectionString()));
        EXPECT_EQ(lib.SQLDialect, u"MySQL");
        lib.CreateAllTables();
        lib.CreateAllTables(QStringLiteral("Inix"));
        EXPECT_EQ(lib.GetTableNames().toLower(), QString::fromUtf8(schema.tables).toLower());

        Engine &engine = *connection.engine();
        EXPECT_EQ(engine.primaryKey(QStringLiteral("Address")), QStringList{QStringLiteral("Id")});
        EXPECT_EQ(engine.primaryKey(QStringLiteral("Status")), QStringList{QStringLiteral("Code")});
        EXPECT_EQ(engine.primaryKey(QStringLiteral("Inix")), QStringList{QStringLiteral("Name")});
        const ColumnInfo addrId = column(engine, "Address", "AddrId");
        EXPECT_EQ(addrId.declaredType, u"varchar");
        EXPECT_EQ(addrId.size, 20);
        EXPECT_TRUE(addrId.notNull);
        EXPECT_EQ(column(engine, "Address", "Flag_Select").declaredType, u"tinyint");
        EXPECT_EQ(column(engine, "Address", "Note").declaredType, u"text");
        EXPECT_EQ(column(engine, "Address", "Picture").declaredType, u"blob");
        EXPECT_EQ(lib.getMaxId(QStringLiteral("Address"), QStringLiteral("Id"), 1), 1);
        // The unique index refuses the second record, and the transactional
        // table the first with it: the statement lands whole or not at all.
        EXPECT_THROW(engine.exec(QStringLiteral("insert into Address (Id, AddrId) values (1, 'A'), (2, 'A')")),
                     DatabaseError);
        EXPECT_EQ(lib.getRecCt(QStringLiteral("Address")), 0);
        engine.exec(QStringLiteral("insert into Address (Id, AddrId) values (1, 'A')"));
        const auto storage = engine.query(QStringLiteral(
            "select engine from information_schema.tables where table_schema = database() and table_name = 'Address'"));
        ASSERT_TRUE(storage->next());
        EXPECT_EQ(storage->value(0).toString(), u"InnoDB");
        if (QByteArray(schema.name) == "office") {
            const ColumnInfo price = column(engine, "Article", "Price");
            EXPECT_EQ(price.declaredType, u"decimal");
            EXPECT_EQ(price.size, 19);
            EXPECT_EQ(price.precision, 4);
            EXPECT_EQ(engine.primaryKey(QStringLiteral("Article")), QStringList{QStringLiteral("ArticleNo")});
            const auto index = engine.query(QStringLiteral(
                "select group_concat(column_name order by seq_in_index) from information_schema.statistics "
                "where table_schema = database() and index_name = 'idx_ArticleSort'"));
            ASSERT_TRUE(index->next());
            EXPECT_EQ(index->value(0).toString(), u"Sort,ArticleNo");
        }

        // A second pass finds every table and leaves them alone.
        lib.CreateAllTables();
        EXPECT_EQ(lib.getRecCt(QStringLiteral("Address")), 1);
    }
}

TEST(ServerSchema, ToolRunsStatementsOnTheServer)
{
    VELMORA_REQUIRE_SERVER();
    TestServer::ScratchDatabase scratch;
    const QString connection = scratch.connectionString();
    const struct
    {
        const char *statement;
        int exitCode;
        const char *out;
    } steps[] = {
        {"create table T (Id integer, Name varchar(20))", 0, "0\n"},
        {"insert into T values (1, 'Müller'), (2, NULL)", 0, "2\n"},
        {"select Id, Name from T order by Id", 0, "Id\tName\n1\tMüller\n2\t\n"},
        {"select nonsense from", 1, ""},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.statement);
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        EXPECT_EQ(RunDbCommandLine({QStringLiteral("sql"), connection, QString::fromUtf8(step.statement)}, outStream, errStream),
                  step.exitCode);
        outStream.flush();
        errStream.flush();
        EXPECT_EQ(out, QString::fromUtf8(step.out));
        EXPECT_FALSE(err.contains(QStringLiteral("Pwd")));
        EXPECT_EQ(err.isEmpty(), step.exitCode == 0) << err.toStdString();
    }
}

} // namespace
