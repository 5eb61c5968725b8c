#include "database/adolib/adolib.h"
#include "database/schema/schemas.h"
#include "database/schema/schematext.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QString crlf(const char *text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

TEST(EngineMap, DialectsQuotesAndRebuilds)
{
    TADOLib lib;
    lib.CreaEngMap(QStringLiteral("MySQL"));
    EXPECT_EQ(lib.SQLDialect, u"MySQL");
    EXPECT_EQ(lib.FieldStart, u"`");
    EXPECT_EQ(lib.FieldEnd, u"`");
    EXPECT_TRUE(lib.EngMap.contains(QStringLiteral("logical=tinyint(1)")));
    const QStringList mysql = lib.EngMap;
    lib.CreaEngMap(QStringLiteral("*"));
    EXPECT_EQ(lib.EngMap, mysql);

    lib.CreaEngMap(QStringLiteral("Acc"));
    EXPECT_EQ(lib.EngMap, (QStringList{QStringLiteral("Engine=Acc"), QStringLiteral("autoinc=autoincrement"),
                                       QStringLiteral("blob=image"), QStringLiteral("float=double"),
                                       QStringLiteral("FieldStart=["), QStringLiteral("FieldEnd=]")}));

    lib.CreaEngMap(QStringLiteral("Oracle"));
    EXPECT_EQ(lib.EngMap, QStringList{QStringLiteral("Engine=Oracle")});
    EXPECT_TRUE(lib.FieldStart.isEmpty());
    lib.CreaEngMap(QString());
    EXPECT_TRUE(lib.EngMap.isEmpty());
    EXPECT_TRUE(lib.SQLDialect.isEmpty());
}

TEST(CreateTable, AddressBeginsAndEndsAsAccessWritesIt)
{
    TADOLib lib;
    lib.CreaEngMap(QStringLiteral("Acc"));
    const QString sql = lib.getCreateTable(QStringLiteral("Address"),
                                           SchemaText::section(OfficeSchema(), QStringLiteral("Address")));
    EXPECT_TRUE(sql.startsWith(crlf("create table Address (\n [Id] integer not null,\n [AddrId] varchar(20) not null,\n")));
    EXPECT_TRUE(sql.endsWith(crlf(",\n [Picture] image\n)")));

    lib.CreaEngMap(QStringLiteral("MySQL"));
    EXPECT_TRUE(lib.getCreateTable(QStringLiteral("Ini"), SchemaText::section(OfficeSchema(), QStringLiteral("Ini")))
                    .endsWith(crlf("\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci")));
}

TEST(CreateTable, FieldFormsGiveTheSameTextInEveryDialect)
{
    const QStringList separate = QString::fromUtf8("Name,varchar,30\nFlag,boolean").split(u'\n');
    const QStringList variants[] = {
        QString::fromUtf8("3,Name,varchar(30)\nFlag,boolean").split(u'\n'),
        QString::fromUtf8("// comment\n\n,Name,varchar,30\n4,Flag,boolean,").split(u'\n'),
    };
    const struct
    {
        const char *dialect;
        const char *expected;
    } cases[] = {
        {"Acc", "create table T (\n [Name] varchar(30),\n [Flag] logical\n)"},
        {"SQL", "create table T (\n \"Name\" varchar(30),\n \"Flag\" logical\n)"},
        {"FBD", "create table T (\n \"Name\" varchar(30),\n \"Flag\" logical\n)"},
        {"MySQL", "create table T (\n `Name` varchar(30),\n `Flag` tinyint(1)\n) "
                  "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci"},
        {"", "create table T (\n Name varchar(30),\n Flag logical\n)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialect);
        TADOLib lib;
        lib.CreaEngMap(QString::fromUtf8(c.dialect));
        EXPECT_EQ(lib.getCreateTable(QStringLiteral("T"), separate), crlf(c.expected));
        for (const QStringList &variant : variants)
            EXPECT_EQ(lib.getCreateTable(QStringLiteral("T"), variant), crlf(c.expected));
    }
}

TEST(CreateTable, SchemaBracketsFollowTheDialect)
{
    TADOLib lib;
    lib.CreaEngMap(QStringLiteral("MySQL"));
    const QString sql = lib.getCreateTable(QStringLiteral("T"), {QStringLiteral("Id,integer,,default [x]")});
    EXPECT_TRUE(sql.contains(QStringLiteral("`Id` integer default `x`")));
}

TEST(CreateIndex, FormsPerDialectAndKind)
{
    const struct
    {
        const char *dialect;
        const char *table;
        const char *line;
        const char *expected;
    } cases[] = {
        {"Acc", "Address", "idx_Address,p,Id", "create index idx_Address on [Address] ([Id]) with primary"},
        {"Acc", "Address", "idx_AddressId,u,AddrId", "create unique index idx_AddressId on [Address] ([AddrId])"},
        {"Acc", "Article", "idx_ArticleSort,i,Sort,ArticleNo",
         "create index idx_ArticleSort on [Article] ([Sort],[ArticleNo])"},
        {"SQL", "Address", "idx_Address,p,Id", "alter table \"Address\" add constraint idx_Address primary key (\"Id\")"},
        {"FBD", "Article", "idx_ArticleSort,i,Sort,ArticleNo",
         "create index idx_ArticleSort on \"Article\" (\"Sort\",\"ArticleNo\")"},
        {"FBD", "Address", "idx_AddressId,u,AddrId", "create unique index idx_AddressId on \"Address\" (\"AddrId\")"},
        {"", "Status", "idx_Starus,p,Code", "alter table Status add constraint idx_Starus primary key (Code)"},
        {"MySQL", "Address", "idx_Address,p,Id", "alter table `Address` add primary key idx_Address (`Id`)"},
        {"MySQL", "Article", "idx_ArticleSort,i,Sort,ArticleNo",
         "alter table `Article` add index idx_ArticleSort (`Sort`,`ArticleNo`)"},
        {"MySQL", "Address", "idx_AddressId,u,AddrId", "alter table `Address` add unique index idx_AddressId (`AddrId`)"},
        {"Acc", "Address", "idx_Name,i, Name desc ,, Firstname", "create index idx_Name on [Address] ([Name] desc,[Firstname])"},
        {"Acc", "Address", "idx_Address,P,Id", ""},
        {"Acc", "Address", "idx_Address,x,Id", ""},
        {"Acc", "Address", "idx_Address,p", ""},
        {"Acc", "Address", "idx_Address,p, ,", ""},
        {"Acc", "Address", ",p,Id", ""},
        {"Acc", "", "idx_Address,p,Id", ""},
        {"Oracle", "Address", "idx_Address,p,Id", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        TADOLib lib;
        lib.CreaEngMap(QString::fromUtf8(c.dialect));
        EXPECT_EQ(lib.getCreateIndex(QString::fromUtf8(c.table), QString::fromUtf8(c.line)), QString::fromUtf8(c.expected))
            << c.dialect;
    }
}

// Every statement the table pass runs for the built-in schemas, per dialect,
// against files checked by hand.
TEST(CreateStatements, BuiltInSchemasMatchTheirGoldenFiles)
{
    const struct
    {
        const char *name;
        QStringList text;
    } schemas[] = {{"office", OfficeSchema()}, {"address", AddressSchema()}};
    for (const auto &schema : schemas) {
        for (const char *dialect : {"Acc", "SQL", "FBD", "MySQL"}) {
            SCOPED_TRACE(std::string(schema.name) + " " + dialect);
            TADOLib lib;
            lib.DBCom = schema.text;
            lib.CreaEngMap(QString::fromUtf8(dialect));
            QStringList blocks;
            const QStringList tables = SchemaText::section(schema.text, QStringLiteral("Tables"));
            for (const QString &table : tables)
                blocks += lib.getCreateStatements(table);
            QFile golden(qEnvironmentVariable("VELMORA_TEST_DATA") + u'/' + QString::fromUtf8(schema.name) + u'_'
                         + QString::fromUtf8(dialect) + QStringLiteral(".sql"));
            ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
            const QString expected = QString::fromUtf8(golden.readAll()).replace(u'\n', QStringLiteral("\r\n"));
            EXPECT_EQ(blocks.join(QStringLiteral("\r\n\r\n")) + QStringLiteral("\r\n"), expected);
        }
    }
}

TEST(GetSql, AppliesReplacementsInOrderCaseSensitively)
{
    TADOLib lib;
    lib.SqlChg = QStringList{QStringLiteral("now()=getdate()"), QStringLiteral("getdate()=current_timestamp"),
                             QStringLiteral("Memo=text"), QStringLiteral("no equals sign")};
    EXPECT_EQ(lib.getSql(QStringLiteral("select now(), NOW(), memo, Memo")),
              u"select current_timestamp, NOW(), memo, text");
}

} // namespace
