#include "database/adolib/adolib.h"
#include "programs/velmora-db/dbcommandline.h"
#include "database/schema/schemas.h"
#include "qtprinters.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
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
        EXPECT_EQ(column(engine, "Address", "Note").declaredType, u"mediumtext");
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

namespace {

int runTool(const QStringList &arguments, QString &out, QString &err)
{
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = RunDbCommandLine(arguments, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return code;
}

class ServerToolTest : public ::testing::TestWithParam<TestServer::Server>
{
};

// The command-line tool sets up a server as it sets up a file: both
// schemas, then an import and a vCard import into their tables.
TEST_P(ServerToolTest, CreatesBothSchemasAndImportsIntoThem)
{
    VELMORA_REQUIRE_SERVER_OF(GetParam());
    TestServer::ScratchDatabase scratch(GetParam());
    // MariaDB by its own name speaks the MySQL dialect as well.
    const QString connection =
        scratch.connectionString().replace(QStringLiteral("Driver=MySQL"), QStringLiteral("Driver=MariaDB"));
    QTemporaryDir folder;
    const struct
    {
        const char *schema;
        const char *out;
    } creates[] = {
        {"address", "Tabelle AddrContact angelegt.\nTabelle Address angelegt.\nTabelle Ini angelegt.\n"
                    "Tabelle Status angelegt.\n"},
        {"office", "Tabelle Article angelegt.\nTabelle Company angelegt.\n"},
        {"office", ""},
    };
    for (const auto &create : creates) {
        QString out;
        QString err;
        EXPECT_EQ(runTool({QStringLiteral("create"), connection, QStringLiteral("--schema"), QLatin1String(create.schema)},
                          out, err),
                  0)
            << err.toStdString();
        EXPECT_EQ(out, QString::fromUtf8(create.out));
    }

    const QString articles = folder.filePath(QStringLiteral("articles.txt"));
    const QString cards = folder.filePath(QStringLiteral("cards.vcf"));
    for (const auto &[file, text] : {std::pair{articles, "ArticleNo;Title;Price\r\nA-1;Schraube;1.5\r\nA-2;Mutter;0,25\r\n"},
                                     std::pair{cards, "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna Muster\r\nN:Muster;Anna;;;\r\n"
                                                      "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:Beat Muster\r\n"
                                                      "N:Muster;Beat;;;\r\nEND:VCARD\r\n"}}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    const struct
    {
        QStringList arguments;
        const char *out;
    } steps[] = {
        {{QStringLiteral("import"), connection, QStringLiteral("Article"), articles}, "2\n"},
        {{QStringLiteral("vcard-import"), connection, cards}, "2\n"},
        {{QStringLiteral("count"), connection, QStringLiteral("Address"), QStringLiteral("--filter"),
          QStringLiteral("AddrId = 'MusterAn0001' or AddrId = 'MusterBe0001'")},
         "2\n"},
        {{QStringLiteral("count"), connection, QStringLiteral("Article"), QStringLiteral("--filter"),
          QStringLiteral("Price = 0.25")},
         "1\n"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.arguments.first().toStdString());
        QString out;
        QString err;
        EXPECT_EQ(runTool(step.arguments, out, err), 0) << err.toStdString();
        EXPECT_EQ(out, QString::fromUtf8(step.out));
    }
}

INSTANTIATE_TEST_SUITE_P(BothServers, ServerToolTest, ::testing::ValuesIn(TestServer::all()),
                         [](const ::testing::TestParamInfo<TestServer::Server> &info) {
                             return TestServer::name(info.param).toStdString();
                         });

} // namespace
