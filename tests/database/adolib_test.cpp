#include "database/adolib/adolib.h"
#include "database/dataset/sqlquery.h"
#include "database/dataset/sqltable.h"
#include "database/office/dbx.h"
#include "database/schema/schemas.h"
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "qtprinters.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(ConnectionString, CompletionOfFileNames)
{
    const struct
    {
        const char *given;
        bool exclusive;
        const char *completed;
        const char *dialect;
    } cases[] = {
        {"/data/office.mdb", false, "DRIVER=Microsoft Access Driver (*.mdb); DBQ=/data/office.mdb;", "Acc"},
        {"/data/office.mdb", true, "DRIVER=Microsoft Access Driver (*.mdb); DBQ=/data/office.mdb;Exclusive=1;", "Acc"},
        {"/data/office.MDB", false, "/data/office.MDB", "SQL"},
        {"/data/office.db", false, "/data/office.db", "SQL"},
        {"/data.mdb/office", false, "/data.mdb/office", "SQL"},
        {"Driver=MySQL;Server=db;Database=x;", false, "Driver=MySQL;Server=db;Database=x;", "MySQL"},
        {"Driver=MySQL;Firebird;", false, "Driver=MySQL;Firebird;", "FBD"},
        {"Driver=mysql;Server=db;", false, "Driver=mysql;Server=db;", "SQL"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb", false, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb", "SQL"},
        {"Driver=Microsoft Access Driver (*.mdb);DBQ=a", false, "Driver=Microsoft Access Driver (*.mdb);DBQ=a", "Acc"},
        {"Driver=InterBase;Database=x", false, "Driver=InterBase;Database=x", "FBD"},
        {"Driver={FreeTDS};Server=s;", false, "Driver={FreeTDS};Server=s;", "SQL"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        const QString completed = TADOLib::CompleteConnectionString(QString::fromUtf8(c.given), c.exclusive);
        EXPECT_EQ(completed, QString::fromUtf8(c.completed));
        EXPECT_EQ(TADOLib::DetectDialect(completed), QString::fromUtf8(c.dialect));
    }
}

class OfficeFolder : public ::testing::Test
{
protected:
    OfficeFolder()
    {
        SetDocFolder(m_dir.path() + QStringLiteral("/docs/"));
        SetDataFolder(m_dir.path() + QStringLiteral("/data/"));
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // An open database with one table T of three records.
    void openSample()
    {
        ASSERT_TRUE(CreateJetDatabase(path("test.mdb")));
        ASSERT_TRUE(m_lib.ADOOpen(&m_connection, path("test.mdb")));
        m_lib.ADOExec(QStringLiteral("create table T (Id integer, Name varchar(20))"));
        m_lib.ADOExec(QStringLiteral("insert into T values (1, 'a'), (2, 'b'), (7, 'c')"));
    }

    QTemporaryDir m_dir;
    TADOLib m_lib;
    Connection m_connection;
};

TEST_F(OfficeFolder, OpenCompletesTheFileNameAndBuildsTheMap)
{
    openSample();
    EXPECT_EQ(m_lib.ConStr, QStringLiteral("DRIVER=Microsoft Access Driver (*.mdb); DBQ=") + path("test.mdb") + u';');
    EXPECT_EQ(m_lib.SQLDialect, u"Acc");
    EXPECT_EQ(m_lib.FieldStart, u"[");
    EXPECT_EQ(m_lib.ADOCon, &m_connection);

    // An empty string adopts the connection as it stands.
    TADOLib other;
    EXPECT_TRUE(other.ADOOpen(&m_connection, QString()));
    EXPECT_EQ(other.ConStr, m_lib.ConStr);
    EXPECT_EQ(other.SQLDialect, u"Acc");
}

TEST_F(OfficeFolder, ExecOfEmptyStoredAndMissingBlocks)
{
    openSample();
    m_lib.DBCom = QString::fromUtf8("[Tables]\nT\n[bump]\nupdate T\n\nset Id = Id + 1\n[empty]\n   \n[next]\nx")
                      .split(u'\n');
    EXPECT_EQ(m_lib.ADOExec(QStringLiteral("   ")), 0);
    EXPECT_EQ(m_lib.ADOExec(QStringLiteral("bump")), 3);
    EXPECT_EQ(m_lib.ADOExec(QStringLiteral("BUMP")), 3);
    EXPECT_EQ(m_lib.ADOExec(QStringLiteral("empty")), 0);
    EXPECT_EQ(m_lib.ADOExec(QStringLiteral("missing")), 0);
    EXPECT_EQ(m_lib.getMaxId(QStringLiteral("T"), QStringLiteral("Id"), 0), 9);
    EXPECT_EQ(m_lib.ADOExec(QStringList{QString(), QStringLiteral("update T set Name = 'x'")}), 3);
    EXPECT_EQ(m_lib.ADOExec(QStringLiteral("delete from T where Id > 3")), 2);
    EXPECT_THROW(m_lib.ADOExec(QStringLiteral("select nonsense from")), DatabaseError);

    m_connection.close();
    EXPECT_EQ(m_lib.ADOExec(QStringLiteral("delete from T")), -1);
    EXPECT_EQ(m_lib.ADOExec(QStringLiteral("")), 0);
    TADOLib unopened;
    EXPECT_EQ(unopened.ADOExec(QStringLiteral("delete from T")), -1);
    EXPECT_EQ(unopened.ADOExec(QStringList{QString(), QStringLiteral("delete from T"), QStringLiteral("x y")}), -2);
}

TEST_F(OfficeFolder, ExecAppliesReplacementsOnlyWithAnEngine)
{
    openSample();
    m_lib.SqlChg = QStringList{QStringLiteral("#T#=T")};
    EXPECT_THROW(m_lib.ADOExec(QStringLiteral("delete from #T#"), QString()), DatabaseError);
    EXPECT_EQ(m_lib.ADOExec(QStringLiteral("delete from #T# where Id = 1"), QStringLiteral("*")), 1);
    EXPECT_EQ(m_lib.ADOExec(QStringLiteral("delete from #T# where Id = 2"), QStringLiteral("x")), 1);
}

TEST_F(OfficeFolder, MaxIdCountAndNames)
{
    openSample();
    EXPECT_EQ(m_lib.getMaxId(QStringLiteral("T"), QStringLiteral("Id"), 1), 8);
    EXPECT_EQ(m_lib.getRecCt(QStringLiteral("T")), 3);
    m_lib.ADOExec(QStringLiteral("create table Empty (Id integer)"));
    EXPECT_EQ(m_lib.getMaxId(QStringLiteral("Empty"), QStringLiteral("Id"), 1), 1);
    EXPECT_EQ(m_lib.getRecCt(QStringLiteral("Empty")), 0);
    ASSERT_TRUE(m_lib.QueryOpen(QStringLiteral("select * from T")));
    EXPECT_EQ(m_lib.getMaxId(QStringLiteral("T"), QStringLiteral("Id"), 0), 7);
    EXPECT_FALSE(m_lib.ADOQuery->isActive());
    ASSERT_TRUE(m_lib.QueryOpen(QStringLiteral("select * from T")));
    EXPECT_EQ(m_lib.getRecCt(QStringLiteral("T")), 3);
    EXPECT_FALSE(m_lib.ADOQuery->isActive());
    EXPECT_EQ(m_lib.GetTableNames(), u"Empty,T,");
    EXPECT_EQ(m_lib.GetFieldNames(QStringLiteral("T")), u"Id,Name,");
    EXPECT_EQ(m_lib.GetFieldNames(QStringLiteral("None")), u"");

    ASSERT_TRUE(CreateJetDatabase(path("bare.mdb")));
    TADOLib bare;
    Connection connection;
    bare.ADOOpen(&connection, path("bare.mdb"));
    EXPECT_EQ(bare.GetTableNames(), u"");
}

TEST_F(OfficeFolder, QueryOpenRunsTheStatementOnTheConnection)
{
    ScriptedInteraction scripted;
    openSample();
    m_lib.Log = 1;
    m_lib.SqlChg = QStringList{QStringLiteral("#T#=T")};
    ASSERT_TRUE(m_lib.QueryOpen(QStringLiteral("select Id, Name from #T# where Id > ? order by Id"), QStringLiteral("*"),
                                {1}));
    EXPECT_EQ(scripted.lastText(), u"select Id, Name from T where Id > ? order by Id");
    EXPECT_EQ(m_lib.ADOQuery->recordCount(), 2);
    EXPECT_EQ(m_lib.ADOQuery->fieldByName(QStringLiteral("Name"))->value().toString(), u"b");
    EXPECT_THROW(m_lib.QueryOpen(QStringLiteral("select * from #T#")), DatabaseError);
    EXPECT_FALSE(m_lib.ADOQuery->isActive());

    SqlQuery own(m_connection.engine());
    EXPECT_TRUE(m_lib.QueryOpen(&own, QStringLiteral("select count(*) as N from T")));
    EXPECT_EQ(own.fieldByName(QStringLiteral("N"))->value().toInt(), 3);

    // Closing the connection closes the module's query with it.
    ASSERT_TRUE(m_lib.QueryOpen(QStringLiteral("select * from T")));
    m_connection.close();
    EXPECT_FALSE(m_lib.ADOQuery->isActive());
    EXPECT_THROW(m_lib.QueryOpen(QStringLiteral("select * from T")), DatabaseError);
    own.close();

    // A connection that is gone leaves the module usable with the next one.
    {
        Connection passing;
        ASSERT_TRUE(m_lib.ADOOpen(&passing, path("test.mdb")));
        ASSERT_TRUE(m_lib.QueryOpen(QStringLiteral("select * from T")));
    }
    EXPECT_FALSE(m_lib.ADOQuery->isActive());
    EXPECT_EQ(m_lib.ADOExec(QStringLiteral("delete from T")), -1);
    EXPECT_EQ(m_lib.GetTableNames(), u"");
    EXPECT_THROW(m_lib.getRecCt(QStringLiteral("T")), DatabaseError);
    ASSERT_TRUE(m_lib.ADOOpen(&m_connection, path("test.mdb")));
    EXPECT_TRUE(m_lib.QueryOpen(QStringLiteral("select * from T")));
}

TEST_F(OfficeFolder, StatementLog)
{
    ScriptedInteraction scripted;
    openSample();
    m_lib.Log = 1;
    m_lib.ADOExec(QStringLiteral("delete from T where Id = 1"));
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.lastText(), u"delete from T where Id = 1");
    EXPECT_EQ(scripted.messages.first().type, Interaction::DialogType::Information);

    ASSERT_TRUE(QDir().mkpath(DocFolder()));
    m_lib.Log = 2;
    m_lib.SqlChg = QStringList{QStringLiteral("#Name#=Name")};
    m_lib.ADOExec(QStringLiteral("update T set #Name# = 'ä'"), QStringLiteral("*"));
    m_lib.ADOExec(QStringLiteral("delete from T"));
    QFile log(DocFolder() + QStringLiteral("log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("update T set Name = '\xe4'\r\ndelete from T\r\n"));
    EXPECT_EQ(scripted.messages.size(), 1);
}

TEST_F(OfficeFolder, EnsureFolderModes)
{
    ScriptedInteraction scripted;
    const QString missing = path("a/b/c");
    EXPECT_FALSE(EnsureFolder(missing, 0));
    EXPECT_FALSE(QFileInfo::exists(path("a")));

    scripted.buttonAnswers.enqueue(Interaction::No);
    EXPECT_FALSE(EnsureFolder(missing, 2));
    EXPECT_EQ(scripted.lastText(), QStringLiteral("Ordner neu erstellen (") + missing + QStringLiteral(")?"));
    EXPECT_FALSE(QFileInfo::exists(path("a")));

    scripted.buttonAnswers.enqueue(Interaction::Yes);
    EXPECT_TRUE(EnsureFolder(missing, 2));
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_TRUE(EnsureFolder(missing, 0));

    EXPECT_TRUE(EnsureFolder(path("d/e"), 1));
    EXPECT_EQ(scripted.messages.size(), 2);

    QFile blocker(path("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(EnsureFolder(path("file/sub"), 1));
    EXPECT_EQ(scripted.lastText(), QStringLiteral("Der Ordner (") + path("file/sub") + QStringLiteral(") kann nicht erstellt werden!"));
    EXPECT_EQ(scripted.messages.last().type, Interaction::DialogType::Error);
}

TEST_F(OfficeFolder, CreateDatabaseRefusesPasswordsAndExistingFiles)
{
    try {
        CreateJetDatabase(path("secret.mdb"), QStringLiteral("geheim123"));
        ADD_FAILURE() << "created";
    } catch (const DatabaseError &error) {
        EXPECT_FALSE(error.message().contains(QStringLiteral("geheim123")));
        EXPECT_TRUE(error.message().contains(QStringLiteral("Kennwort")));
    }
    EXPECT_FALSE(QFileInfo::exists(path("secret.mdb")));

    openSample();
    EXPECT_THROW(CreateJetDatabase(path("test.mdb")), DatabaseError);
    EXPECT_EQ(m_lib.getRecCt(QStringLiteral("T")), 3);
}

class OfficeDatabase : public OfficeFolder
{
protected:
    bool tableHas(const char *table, const char *column)
    {
        const QList<ColumnInfo> columns = m_dbx->ADOCon.engine()->columns(QString::fromUtf8(table));
        for (const ColumnInfo &info : columns) {
            if (info.name == QString::fromUtf8(column))
                return true;
        }
        return false;
    }

    std::unique_ptr<Tdbx> m_dbx = std::make_unique<Tdbx>(m_lib);
};

TEST_F(OfficeDatabase, FirstOpenCreatesFolderFileAndTables)
{
    EXPECT_EQ(m_dbx->OfficePath, DocFolder());
    EXPECT_EQ(m_dbx->OfficeDatei, DocFolder() + QStringLiteral("office.mdb"));
    ASSERT_TRUE(m_dbx->OpenDB());
    EXPECT_EQ(m_lib.SQLDialect, u"Acc");
    Engine &engine = *m_dbx->ADOCon.engine();
    EXPECT_EQ(engine.tableNames(),
              (QStringList{QStringLiteral("Article"), QStringLiteral("Company"), QStringLiteral("Ini")}));
    EXPECT_EQ(engine.primaryKey(QStringLiteral("Company")), QStringList{QStringLiteral("Id")});
    EXPECT_EQ(engine.primaryKey(QStringLiteral("Ini")), QStringList{QStringLiteral("Name")});
    EXPECT_EQ(engine.primaryKey(QStringLiteral("Article")), QStringList{QStringLiteral("ArticleNo")});
    const auto index = engine.query(QStringLiteral("select sql from sqlite_master where name = 'idx_ArticleSort'"));
    ASSERT_TRUE(index->next());
    EXPECT_TRUE(index->value(0).toString().contains(QStringLiteral("[Sort],[ArticleNo]")));

    const QList<ColumnInfo> columns = engine.columns(QStringLiteral("Article"));
    ASSERT_EQ(columns.size(), 23);
    const struct
    {
        int at;
        const char *type;
        int size;
        bool notNull;
    } expected[] = {{0, "varchar", 20, true}, {4, "currency", -1, false}, {8, "double", -1, false},
                    {12, "date", -1, false},  {20, "memo", -1, false},    {22, "image", -1, false}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.at);
        EXPECT_EQ(columns[e.at].declaredType, QString::fromUtf8(e.type));
        EXPECT_EQ(columns[e.at].size, e.size);
        EXPECT_EQ(columns[e.at].notNull, e.notNull);
    }
    EXPECT_FALSE(m_dbx->CloseDB());
    EXPECT_EQ(m_dbx->ADOCon.engine(), nullptr);
}

TEST_F(OfficeDatabase, AnEmptyOfficePathIsTheDocumentsFolder)
{
    QDir().mkpath(DataFolder());
    QFile ini(IniFileName());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[" + DefaultIniSection().toUtf8() + "]\r\nOfficePath=\r\n");
    ini.close();
    ASSERT_EQ(ReadIniValue(QString(), QStringLiteral("OfficePath"), QStringLiteral("-")), QString());
    Tdbx dbx(m_lib);
    EXPECT_EQ(dbx.OfficeDatei, DocFolder() + QStringLiteral("office.mdb"));
}

TEST_F(OfficeDatabase, AFolderThatCannotBeMadeFailsTheOpen)
{
    QFile file(path("datei"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    WriteIniValue(QString(), QStringLiteral("OfficePath"), path("datei") + QStringLiteral("/office/"));
    ScriptedInteraction scripted;
    Tdbx dbx(m_lib);
    EXPECT_FALSE(dbx.OpenDB());
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages.at(0).type, Interaction::DialogType::Error);
}

// The dataset layer reads the schema's declarations back as field types.
TEST_F(OfficeDatabase, TablesReadBackAsTheSchemaDeclaredThem)
{
    ASSERT_TRUE(m_dbx->OpenDB());
    m_lib.DBCom = AddressSchema();
    m_lib.CreateAllTables(QStringLiteral("Address"));
    const struct
    {
        const char *table;
        const char *field;
        FieldType type;
        int size;
        bool required;
    } cases[] = {
        {"Article", "ArticleNo", FieldType::String, 20, true}, {"Article", "Sort", FieldType::Integer, 0, false},
        {"Article", "Price", FieldType::Currency, 0, false},   {"Article", "Weight", FieldType::Float, 0, false},
        {"Article", "DatEx", FieldType::Date, 0, false},       {"Article", "Description", FieldType::Memo, 0, false},
        {"Article", "Pic", FieldType::Blob, 0, false},         {"Company", "LockDate", FieldType::DateTime, 0, false},
        {"Address", "Id", FieldType::Integer, 0, true},        {"Address", "Flag_Select", FieldType::Boolean, 0, false},
        {"Address", "Birthday", FieldType::Date, 0, false},    {"Address", "Picture", FieldType::Blob, 0, false},
        {"Address", "Language", FieldType::String, 5, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        SqlTable table(m_dbx->ADOCon.engine(), QString::fromUtf8(c.table));
        table.open();
        const Field *field = table.fieldByName(QString::fromUtf8(c.field));
        EXPECT_EQ(field->type(), c.type);
        if (c.size) {
            EXPECT_EQ(field->size(), c.size);
        }
        EXPECT_EQ(field->isRequired(), c.required);
    }
}

TEST_F(OfficeDatabase, SecondOpenExecutesNothing)
{
    ScriptedInteraction scripted;
    m_lib.Log = 1;
    ASSERT_TRUE(m_dbx->OpenDB());
    const qsizetype first = scripted.messages.size();
    EXPECT_EQ(first, 3 + 4);
    ASSERT_TRUE(m_dbx->OpenDB());
    EXPECT_EQ(scripted.messages.size(), first);

    m_dbx->CloseDB();
    ASSERT_TRUE(m_dbx->OpenDB());
    EXPECT_EQ(scripted.messages.size(), first);
}

TEST_F(OfficeDatabase, OnlyTheMissingTablesAreCreated)
{
    ASSERT_TRUE(QDir().mkpath(DocFolder()));
    ASSERT_TRUE(CreateJetDatabase(m_dbx->OfficeDatei));
    {
        TADOLib lib;
        Connection connection;
        lib.ADOOpen(&connection, m_dbx->OfficeDatei);
        lib.ADOExec(QStringLiteral("create table Article (ArticleNo varchar(20), Mine integer)"));
        lib.ADOExec(QStringLiteral("create table ini (Name varchar(60) not null, Value varchar(255))"));
    }
    ScriptedInteraction scripted;
    m_lib.Log = 1;
    ASSERT_TRUE(m_dbx->OpenDB());
    ASSERT_EQ(scripted.messages.size(), 2);
    EXPECT_TRUE(scripted.messages[0].text.startsWith(QStringLiteral("create table Company (")));
    EXPECT_EQ(scripted.messages[1].text, u"create index idx_Company on [Company] ([Id]) with primary");
    EXPECT_TRUE(tableHas("Article", "Mine"));
    EXPECT_FALSE(tableHas("Article", "Sort"));
}

TEST_F(OfficeDatabase, AJetFileIsReportedAndKept)
{
    ASSERT_TRUE(QDir().mkpath(DocFolder()));
    const QByteArray jet = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4096, '\x11');
    QFile file(m_dbx->OfficeDatei);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jet);
    file.close();
    try {
        m_dbx->OpenDB();
        ADD_FAILURE() << "opened";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains(m_dbx->OfficeDatei));
        EXPECT_TRUE(error.message().contains(QStringLiteral("Access-Datenbank")));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), jet);
}

TEST_F(OfficeDatabase, AJetFileIsTakenOverWhenTheUserSaysYes)
{
    ASSERT_TRUE(QDir().mkpath(DocFolder()));
    const QString sample = qEnvironmentVariable("VELMORA_TEST_DATA") + QStringLiteral("/../../jet/data/nwind.mdb");
    ASSERT_TRUE(QFile::copy(sample, m_dbx->OfficeDatei));
    ScriptedInteraction scripted;
    scripted.buttonAnswers.enqueue(Interaction::Yes);
    QStringList tables;
    // The first report, with no table, is the reading of the Jet file.
    m_dbx->TakeOverProgress = [&](const QString &table, qint64, qint64) {
        if (!tables.contains(table))
            tables.append(table);
        return true;
    };
    ASSERT_TRUE(m_dbx->OpenDB());
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages.at(0).type, Interaction::DialogType::Confirmation);
    EXPECT_TRUE(scripted.lastText().contains(DocFolder() + QStringLiteral("office.jet")));
    EXPECT_EQ(tables.size(), 10);
    EXPECT_EQ(tables.value(0), QString());
    QFile original(DocFolder() + QStringLiteral("office.jet"));
    QFile fixture(sample);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && fixture.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), fixture.readAll());
    const QStringList names = m_dbx->ADOCon.engine()->tableNames();
    EXPECT_EQ(names.size(), 12);
    EXPECT_TRUE(names.contains(QStringLiteral("Umsätze")));
    EXPECT_TRUE(names.contains(QStringLiteral("Article")));
}

TEST_F(OfficeDatabase, AJetFileTheUserKeepsIsAskedForOnce)
{
    ASSERT_TRUE(QDir().mkpath(DocFolder()));
    const QString sample = qEnvironmentVariable("VELMORA_TEST_DATA") + QStringLiteral("/../../jet/data/nwind.mdb");
    ASSERT_TRUE(QFile::copy(sample, m_dbx->OfficeDatei));
    ScriptedInteraction scripted;
    scripted.buttonAnswers.enqueue(Interaction::No);
    for (int open = 0; open < 2; ++open) {
        try {
            m_dbx->OpenDB();
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("ist eine Access-Datenbank (Jet) und kann nicht geöffnet werden")));
        }
    }
    EXPECT_EQ(scripted.messages.size(), 1);
    EXPECT_FALSE(QFile::exists(DocFolder() + QStringLiteral("office.jet")));
}

TEST_F(OfficeDatabase, AFailingIndexLeavesNoHalfTable)
{
    openSample();
    m_lib.DBCom = QString::fromUtf8("[Tables]\nGood\nBad\n[Good]\nId,integer\n[idx_Good]\nidx_Good,p,Id\n"
                                    "[Bad]\nId,integer\n[idx_Bad]\nidx_Bad,u,Missing")
                      .split(u'\n');
    EXPECT_THROW(m_lib.CreateAllTables(), DatabaseError);
    EXPECT_EQ(m_lib.GetTableNames(), u"Good,T,");
}

TEST_F(OfficeDatabase, TableListsTakeCommasAndLineBreaks)
{
    openSample();
    m_lib.DBCom = QString::fromUtf8("[A]\nId,integer\n[B]\nId,integer\n[C]\nId,integer").split(u'\n');
    m_lib.CreateAllTables(QStringLiteral(" A,\r\nB\nc "));
    EXPECT_EQ(m_lib.GetTableNames(), u"A,B,c,T,");
}

TEST(OfficePath, ReadFromTheSettingWithItsSeparator)
{
    QTemporaryDir dir;
    SetDataFolder(dir.path() + u'/');
    SetDocFolder(dir.path() + QStringLiteral("/docs/"));
    TADOLib lib;
    const QStringList stored{dir.path() + QStringLiteral("/office"), dir.path() + QStringLiteral("/office/")};
    for (const QString &value : stored) {
        WriteIniValue(QString(), QStringLiteral("OfficePath"), value);
        Tdbx dbx(lib);
        EXPECT_EQ(dbx.OfficePath, dir.path() + QStringLiteral("/office/"));
        EXPECT_EQ(dbx.OfficeDatei, dir.path() + QStringLiteral("/office/office.mdb"));
    }
}

} // namespace
