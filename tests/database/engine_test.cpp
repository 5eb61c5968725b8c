#include "database/engines/connectionstring.h"
#include "database/engines/enginefactory.h"
#include "database/engines/sqliteengine.h"
#include "qtprinters.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

namespace {

// The behaviour every engine owes the dataset layer, on SQLite and MariaDB.
class EngineContract : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        if (QByteArray(GetParam()) == "mariadb") {
            VELMORA_REQUIRE_SERVER();
            m_scratch = std::make_unique<TestServer::ScratchDatabase>();
            m_engine = createEngine(m_scratch->connectionString());
        } else {
            m_engine = std::make_unique<SqliteEngine>(m_dir.filePath(QStringLiteral("contract.db")),
                                                      SqliteEngine::OpenMode::CreateFile);
        }
        m_engine->open();
        m_engine->exec(QStringLiteral("create table Contract (Id integer not null, Name varchar(40), Data blob, "
                                      "Stamp datetime, Price double, primary key (Id))"));
    }

    qint64 count()
    {
        const auto cursor = m_engine->query(QStringLiteral("select count(*) from Contract"));
        return cursor->next() ? cursor->value(0).toLongLong() : -1;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestServer::ScratchDatabase> m_scratch;
    std::unique_ptr<Engine> m_engine;
};

TEST_P(EngineContract, BoundValuesGoInAndComeBackUnchanged)
{
    const QString hostile = QStringLiteral("O'Brien\\'; drop table Contract; -- ä€");
    const QByteArray bytes("\x00\xff\x01'\\", 5);
    EXPECT_EQ(m_engine->exec(QStringLiteral("insert into Contract (Id, Name, Data, Stamp, Price) values (?, ?, ?, ?, ?)"),
                             {1, hostile, bytes, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)), 12.5}),
              1);
    EXPECT_EQ(m_engine->exec(QStringLiteral("insert into Contract (Id, Name) values (?, ?)"), {2, QVariant()}), 1);
    const auto cursor = m_engine->query(QStringLiteral("select Id, Name, Data, Stamp, Price from Contract where Name = ?"),
                                        {hostile});
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toLongLong(), 1);
    EXPECT_EQ(cursor->value(1).toString(), hostile);
    EXPECT_EQ(cursor->value(2).toByteArray(), bytes);
    EXPECT_EQ(cursor->value(3).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    EXPECT_DOUBLE_EQ(cursor->value(4).toDouble(), 12.5);
    EXPECT_FALSE(cursor->next());
    EXPECT_EQ(cursor->columnNames(), (QStringList{QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Data"),
                                                  QStringLiteral("Stamp"), QStringLiteral("Price")}));

    const auto nulls = m_engine->query(QStringLiteral("select Name, Data from Contract where Id = ?"), {2});
    ASSERT_TRUE(nulls->next());
    EXPECT_TRUE(nulls->value(0).isNull());
    EXPECT_TRUE(nulls->value(1).isNull());
}

TEST_P(EngineContract, RowsAffectedAndErrors)
{
    for (int id = 1; id <= 4; ++id)
        m_engine->exec(QStringLiteral("insert into Contract (Id, Name) values (?, ?)"), {id, QStringLiteral("n")});
    EXPECT_EQ(m_engine->exec(QStringLiteral("update Contract set Name = ? where Id > ?"), {QStringLiteral("m"), 1}), 3);
    EXPECT_EQ(m_engine->exec(QStringLiteral("delete from Contract where Id = ?"), {99}), 0);
    EXPECT_THROW(m_engine->exec(QStringLiteral("insert into Contract (Id) values (?)"), {1}), DatabaseError);
    EXPECT_THROW(m_engine->query(QStringLiteral("select * from Missing")), DatabaseError);
    EXPECT_EQ(count(), 4);
}

TEST_P(EngineContract, PreparedStatementsRunManyTimes)
{
    const std::unique_ptr<Statement> insert =
        m_engine->prepare(QStringLiteral("insert into Contract (Id, Name, Stamp) values (?, ?, ?)"));
    // Milliseconds only where the column keeps them.
    const QDateTime stamp(QDate(2019, 3, 30), QTime(2, 30, 5, m_engine->dialect() == EngineDialect::Sqlite ? 120 : 0));
    for (int id = 1; id <= 50; ++id)
        EXPECT_EQ(insert->exec({id, QStringLiteral("Nr. %1 ä").arg(id), stamp}), 1);
    EXPECT_THROW(insert->exec({1, QStringLiteral("doppelt"), QVariant()}), DatabaseError);
    EXPECT_THROW(insert->exec({51}), DatabaseError) << "too few values";
    EXPECT_THROW(insert->exec({51, QString(), QVariant(), 4}), DatabaseError) << "too many values";
    insert->exec({51, QString(), QVariant()});
    EXPECT_EQ(count(), 51);
    const auto cursor = m_engine->query(QStringLiteral("select Name, Stamp from Contract where Id = 50"));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toString(), QStringLiteral("Nr. 50 ä"));
    EXPECT_EQ(cursor->value(1).toDateTime(), stamp);

    m_engine->close();
    EXPECT_THROW(insert->exec({52, QStringLiteral("zu spät"), QVariant()}), DatabaseError);
}

TEST_P(EngineContract, TransactionsRollBackUnlessCommitted)
{
    {
        Transaction transaction(*m_engine);
        EXPECT_TRUE(m_engine->inTransaction());
        m_engine->exec(QStringLiteral("insert into Contract (Id) values (1)"));
    }
    EXPECT_FALSE(m_engine->inTransaction());
    EXPECT_EQ(count(), 0);
    {
        Transaction transaction(*m_engine);
        m_engine->exec(QStringLiteral("insert into Contract (Id) values (2)"));
        transaction.commit();
    }
    EXPECT_EQ(count(), 1);
}

TEST_P(EngineContract, CatalogueReadsBack)
{
    m_engine->exec(QStringLiteral("create table Another (x integer)"));
    EXPECT_EQ(m_engine->tableNames(), (QStringList{QStringLiteral("Another"), QStringLiteral("Contract")}));
    EXPECT_TRUE(m_engine->hasTable(QStringLiteral("contract")));
    const QList<ColumnInfo> columns = m_engine->columns(QStringLiteral("Contract"));
    ASSERT_EQ(columns.size(), 5);
    EXPECT_EQ(columns[0].name, u"Id");
    EXPECT_TRUE(columns[0].primaryKey);
    EXPECT_TRUE(columns[0].notNull);
    EXPECT_EQ(columns[1].declaredType, u"varchar");
    EXPECT_EQ(columns[1].size, 40);
    EXPECT_FALSE(columns[1].notNull);
    EXPECT_FALSE(columns[1].primaryKey);
    EXPECT_EQ(columns[4].declaredType, u"double");
    EXPECT_EQ(m_engine->primaryKey(QStringLiteral("Contract")), QStringList{QStringLiteral("Id")});
    m_engine->exec(QStringLiteral("create table Pairs (a integer not null, b integer not null, primary key (b, a))"));
    EXPECT_EQ(m_engine->primaryKey(QStringLiteral("Pairs")), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(m_engine->columns(QStringLiteral("Missing")).isEmpty());
    EXPECT_FALSE(m_engine->hasTable(QStringLiteral("Missing")));
}

TEST_P(EngineContract, QuotedNamesAndInsertIds)
{
    const QString table = m_engine->quoteName(QStringLiteral("Auto Table"));
    if (m_engine->dialect() == EngineDialect::MySql)
        m_engine->exec(QStringLiteral("create table ") + table + QStringLiteral(" (Id integer auto_increment primary key, v integer)"));
    else
        m_engine->exec(QStringLiteral("create table ") + table + QStringLiteral(" (Id integer primary key autoincrement, v integer)"));
    m_engine->exec(QStringLiteral("insert into ") + table + QStringLiteral(" (v) values (?)"), {5});
    m_engine->exec(QStringLiteral("insert into ") + table + QStringLiteral(" (v) values (?)"), {6});
    EXPECT_EQ(m_engine->lastInsertId().toLongLong(), 2);
    EXPECT_TRUE(m_engine->columns(QStringLiteral("Auto Table")).first().autoIncrement);
}

TEST_P(EngineContract, FoldedComparisonIgnoresLetterCaseWithUmlauts)
{
    m_engine->exec(QStringLiteral("insert into Contract (Id, Name) values (1, ?), (2, ?), (3, ?)"),
                   {QStringLiteral("Müller"), QStringLiteral("MÜLLER"), QStringLiteral("Mueller")});
    const auto cursor = m_engine->query(QStringLiteral("select count(*) from Contract where ")
                                            + m_engine->foldExpression(QStringLiteral("Name")) + QStringLiteral(" = ")
                                            + m_engine->foldExpression(QStringLiteral("?")),
                                        {QStringLiteral("mÜller")});
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineContract, ::testing::Values("sqlite", "mariadb"),
                         [](const auto &info) { return std::string(info.param); });

TEST(SqliteFilterFunctions, RegisteredOnEveryConnection)
{
    QTemporaryDir dir;
    SqliteEngine engine(dir.filePath(QStringLiteral("f.db")), SqliteEngine::OpenMode::CreateFile);
    engine.open();
    const auto cursor = engine.query(QStringLiteral("select vlm_like(?, ?), ? = ? collate VLMNOCASE"),
                                     {QStringLiteral("Ärger"), QStringLiteral("ä%"), QStringLiteral("ÖL"), QStringLiteral("öl")});
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->row(), (QVariantList{qint64(1), qint64(1)}));
}

TEST(EngineFactory, ConnectionStringsChooseTheEngine)
{
    const struct
    {
        const char *string;
        const char *file;
    } files[] = {
        {"/a/office.mdb", "/a/office.mdb"},
        {"DRIVER=Microsoft Access Driver (*.mdb); DBQ=/a/b c.mdb;", "/a/b c.mdb"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a/x.mdb", "/a/x.mdb"},
        {"Driver=SQLite;Database=/a/x.db;", "/a/x.db"},
        {"Driver={Microsoft Access Driver (*.mdb, *.accdb)};Dbq=C:\\a\\x.mdb;", "C:/a/x.mdb"},
        {"Driver=MySQL;Server=h;", ""},
    };
    for (const auto &c : files) {
        SCOPED_TRACE(c.string);
        EXPECT_EQ(sqliteFileName(QString::fromUtf8(c.string)), QString::fromUtf8(c.file));
    }
    const struct
    {
        const char *string;
        EngineDialect dialect;
    } servers[] = {
        {"Driver=MySQL;Server=h;Database=d;Uid=u;Pwd=p;", EngineDialect::MySql},
        {"Driver=MariaDB;Server=h;", EngineDialect::MySql},
        {"Driver=Firebird;Database=/srv/x.fdb;", EngineDialect::Firebird},
        {"Driver=PostgreSQL;Server=h;", EngineDialect::PostgreSql},
        {"Driver={FreeTDS};Server=h;Port=1433;", EngineDialect::SqlServer},
        {"DSN=office;", EngineDialect::Odbc},
    };
    for (const auto &c : servers) {
        SCOPED_TRACE(c.string);
        EXPECT_EQ(createEngine(QString::fromUtf8(c.string))->dialect(), c.dialect);
    }
    try {
        createEngine(QStringLiteral("Server=h;Database=d;Pwd=geheim;"));
        ADD_FAILURE() << "created";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(),
                  u"Die Verbindung \"Server=h;Database=d;Pwd=***;\" nennt weder eine Datenbankdatei noch einen Treiber.");
    }
}

TEST(EngineFactory, PasswordsStayOutOfMessages)
{
    EXPECT_EQ(ConnectionString::masked(QStringLiteral("Driver=MySQL;Pwd=geheim;Uid=u;PASSWORD={a;b}; Pwd = x ;")),
              u"Driver=MySQL;Pwd=***;Uid=u;PASSWORD={***}; Pwd = ***;");
    const QString secret = QStringLiteral("Zz9geheimXq");
    const QString strings[] = {
        QStringLiteral("Driver=MySQL;Server=127.0.0.1;Port=1;Database=d;Uid=") + secret + QStringLiteral(";Pwd=") + secret,
        QStringLiteral("Driver=Firebird;Server=127.0.0.1;Port=1;Database=/none.fdb;Uid=u;Pwd=") + secret,
    };
    for (const QString &string : strings) {
        SCOPED_TRACE(string.left(16).toStdString());
        try {
            createEngine(string)->open();
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError &error) {
            EXPECT_FALSE(error.message().contains(QStringLiteral("Pwd")));
            EXPECT_FALSE(error.message().contains(secret) && !string.contains(QStringLiteral("Uid=") + secret))
                << error.what();
        }
    }
}

TEST(EngineFactory, WrongPasswordOnTheServer)
{
    VELMORA_REQUIRE_SERVER();
    QString string = TestServer::connectionString();
    string.replace(QStringLiteral("Pwd="), QStringLiteral("Pwd=Wrong7Secret"));
    try {
        createEngine(string)->open();
        ADD_FAILURE() << "opened";
    } catch (const DatabaseError &error) {
        EXPECT_FALSE(error.message().contains(QStringLiteral("Wrong7Secret"))) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("kann nicht hergestellt werden")));
    }
}

} // namespace
