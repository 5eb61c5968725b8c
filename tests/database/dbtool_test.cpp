#include "database/engines/sqliteengine.h"
#include "commandlinerun.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

class DbTool : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
};

TEST_F(DbTool, CreateMakesTheOfficeTablesOnce)
{
    const ToolRun first = run({QStringLiteral("create"), path("office.mdb")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, u"Tabelle Article angelegt.\nTabelle Company angelegt.\nTabelle Ini angelegt.\n");

    SqliteEngine db(path("office.mdb"));
    db.open();
    EXPECT_EQ(db.primaryKey(QStringLiteral("Article")), QStringList{QStringLiteral("ArticleNo")});
    EXPECT_EQ(db.primaryKey(QStringLiteral("Company")), QStringList{QStringLiteral("Id")});
    EXPECT_EQ(db.primaryKey(QStringLiteral("Ini")), QStringList{QStringLiteral("Name")});
    const auto index = db.query(QStringLiteral("select tbl_name from sqlite_master where name = 'idx_ArticleSort'"));
    ASSERT_TRUE(index->next());
    EXPECT_EQ(index->value(0).toString(), u"Article");
    db.close();

    const ToolRun second = run({QStringLiteral("create"), path("office.mdb"), QStringLiteral("--schema"), QStringLiteral("office")});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.out.isEmpty());
}

TEST_F(DbTool, CreateTheAddressSchemaUnderAnyName)
{
    const ToolRun result = run({QStringLiteral("create"), path("Adressen.db"), QStringLiteral("--schema"), QStringLiteral("address")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    SqliteEngine db(path("Adressen.db"));
    db.open();
    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("AddrContact"), QStringLiteral("Address"),
                                            QStringLiteral("Ini"), QStringLiteral("Status")}));
    EXPECT_EQ(db.primaryKey(QStringLiteral("Status")), QStringList{QStringLiteral("Code")});
}

TEST_F(DbTool, FailuresLeaveNothingBehind)
{
    const QByteArray jet = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(100, 'x');
    QFile file(path("jet.mdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jet);
    file.close();

    const struct
    {
        QStringList arguments;
        int exitCode;
        const char *errorPart;
        const char *mustNotExist;
    } cases[] = {
        {{QStringLiteral("create"), path("jet.mdb")}, 1, "Access-Datenbank", nullptr},
        {{QStringLiteral("create"), path("no/such/dir/x.mdb")}, 1, "x.mdb", "no"},
        {{QStringLiteral("create"), path("y.mdb"), QStringLiteral("--schema"), QStringLiteral("other")}, 2, "Aufruf", "y.mdb"},
        {{QStringLiteral("create"), path("y.mdb"), QStringLiteral("--schema")}, 2, "--schema", "y.mdb"},
        {{QStringLiteral("sql"), path("missing.mdb"), QStringLiteral("select 1")}, 1, "nicht gefunden", "missing.mdb"},
        {{QStringLiteral("sql"), path("missing.mdb")}, 2, "Aufruf", "missing.mdb"},
        {{QStringLiteral("schema"), QStringLiteral("--schema"), QStringLiteral("office"), QStringLiteral("--dialect"),
          QStringLiteral("acc")},
         2, "Aufruf", nullptr},
        {{QStringLiteral("drop")}, 2, "Aufruf", nullptr},
        // Options outside their command, and unknown modes, are refused before anything is opened.
        {{QStringLiteral("count"), path("o.mdb"), QStringLiteral("Ini"), QStringLiteral("--whole")}, 2, "Die Option --whole", "o.mdb"},
        {{QStringLiteral("sql"), path("o.mdb"), QStringLiteral("select 1"), QStringLiteral("--filter"), QStringLiteral("x")},
         2, "Die Option --filter", "o.mdb"},
        {{QStringLiteral("create"), path("o.mdb"), QStringLiteral("--mode"), QStringLiteral("doc")}, 2, "Die Option --mode", "o.mdb"},
        {{QStringLiteral("import"), path("o.mdb"), QStringLiteral("Ini"), path("x.csv"), QStringLiteral("--sep"), QStringLiteral(";")},
         2, "Die Option --sep", "o.mdb"},
        {{QStringLiteral("backup"), path("o.mdb"), QStringLiteral("Ini"), path("x.bak"), QStringLiteral("--fields"), QStringLiteral("Name")},
         2, "Die Option --fields", "x.bak"},
        {{QStringLiteral("doc"), path("o.mdb"), QStringLiteral("Ini"), QStringLiteral("--mode"), QStringLiteral("DOC")}, 2,
         "Unbekannte Art DOC", "o.mdb"},
        {{}, 2, "Aufruf", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.errorPart))) << result.err.toStdString();
        if (c.mustNotExist) {
            EXPECT_FALSE(QFile::exists(path(c.mustNotExist)));
        }
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), jet);
}

TEST_F(DbTool, SchemaPrintsOneStatementPerBlock)
{
    const ToolRun result = run({QStringLiteral("schema"), QStringLiteral("--schema"), QStringLiteral("address"),
                            QStringLiteral("--dialect"), QStringLiteral("MySQL")});
    ASSERT_EQ(result.exitCode, 0);
    const QStringList blocks = result.out.split(QStringLiteral("\n\n"));
    ASSERT_EQ(blocks.size(), 4 + 5);
    EXPECT_TRUE(blocks.first().startsWith(QStringLiteral("create table Ini (\n `Name` varchar(60) not null,\n")));
    EXPECT_EQ(blocks.at(1), u"alter table `Ini` add primary key idx_Ini (`Name`)");
    EXPECT_EQ(blocks.last(), u"alter table `AddrContact` add primary key idx_AddrContact (`Id`)\n");
    EXPECT_FALSE(result.out.contains(u'\r'));
}

TEST_F(DbTool, SqlRunsStatementsOnAFile)
{
    ASSERT_EQ(run({QStringLiteral("create"), path("office.mdb")}).exitCode, 0);
    const QString file = path("office.mdb");
    const struct
    {
        QString statement;
        const char *out;
    } steps[] = {
        {QStringLiteral("insert into Ini (Name, Value) values ('a', 'x\ty'), ('b', null)"), "2\n"},
        {QStringLiteral("update Ini set Value = 'z' where Name = 'b'"), "1\n"},
        {QStringLiteral("select Name, Value, length(Name) as L from Ini order by Name"), "Name\tValue\tL\na\tx y\t1\nb\tz\t1\n"},
        {QStringLiteral("analyze"), "0\n"},
        {QStringLiteral("select count(*) as N from sqlite_master where name = 'sqlite_stat1'"), "N\n1\n"},
        {QStringLiteral("vacuum"), "0\n"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.statement.toStdString());
        const ToolRun result = run({QStringLiteral("sql"), file, step.statement});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, QString::fromUtf8(step.out));
    }
    const ToolRun full = run({QStringLiteral("sql"), QStringLiteral("DRIVER=Microsoft Access Driver (*.mdb); DBQ=") + file + u';',
                          QStringLiteral("select count(*) as N from Ini")});
    EXPECT_EQ(full.out, u"N\n2\n");
    const ToolRun bad = run({QStringLiteral("sql"), file, QStringLiteral("insert into Ini (Name) values ('a')")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("UNIQUE"))) << bad.err.toStdString();
    const ToolRun word = run({QStringLiteral("sql"), file, QStringLiteral("Ini")});
    EXPECT_EQ(word.exitCode, 1) << "a single word is a statement, not a stored block";
    EXPECT_TRUE(word.err.contains(QStringLiteral("syntax error"))) << word.err.toStdString();
}

TEST_F(DbTool, FindSaysNotFoundOnStandardError)
{
    ASSERT_EQ(run({QStringLiteral("create"), path("office.mdb")}).exitCode, 0);
    const QString file = path("office.mdb");
    ASSERT_EQ(run({QStringLiteral("sql"), file, QStringLiteral("insert into Ini (Name, Value) values ('Farbe', 'blau')")}).exitCode, 0);
    const ToolRun found = run({QStringLiteral("find"), file, QStringLiteral("Ini"), QStringLiteral("Farbe")});
    EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
    EXPECT_EQ(found.out, u"1\n");
    const ToolRun missing = run({QStringLiteral("find"), file, QStringLiteral("Ini"), QStringLiteral("rot")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_EQ(missing.err, u"Nicht gefunden\n");
}

} // namespace
