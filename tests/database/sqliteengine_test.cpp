#include "database/engines/sqliteengine.h"
#include "qtprinters.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <future>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SqliteEngineTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    SqliteEngine &created()
    {
        m_engine = std::make_unique<SqliteEngine>(path("office.mdb"), SqliteEngine::OpenMode::CreateFile);
        m_engine->open();
        return *m_engine;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SqliteEngine> m_engine;
};

TEST_F(SqliteEngineTest, AccessStatementsKeepDeclaredTypesAndPrimaryKey)
{
    SqliteEngine &db = created();
    db.exec(QStringLiteral("create table Address (\r\n [Id] integer not null,\r\n [AddrId] varchar(20) not null,"
                           "\r\n [Note] memo,\r\n [Flag] logical,\r\n [Price] currency\r\n)"));
    db.exec(QStringLiteral("create unique index idx_AddressId on [Address] ([AddrId])"));
    db.exec(QStringLiteral("insert into Address (Id, AddrId, Note) values (?, ?, ?)"),
            {1, QStringLiteral("A1"), QStringLiteral("0791234567")});
    db.exec(QStringLiteral("create index idx_Address on [Address] ([Id]) with primary"));

    const QList<ColumnInfo> columns = db.columns(QStringLiteral("address"));
    ASSERT_EQ(columns.size(), 5);
    EXPECT_EQ(columns[0].declaredType, u"integer");
    EXPECT_TRUE(columns[0].primaryKey);
    EXPECT_TRUE(columns[0].notNull);
    EXPECT_EQ(columns[1].declaredType, u"varchar");
    EXPECT_EQ(columns[1].size, 20);
    EXPECT_FALSE(columns[1].primaryKey);
    EXPECT_EQ(columns[2].declaredType, u"memo");
    EXPECT_EQ(columns[3].declaredType, u"logical");
    EXPECT_EQ(columns[4].declaredType, u"currency");
    EXPECT_EQ(db.primaryKey(QStringLiteral("Address")), QStringList{QStringLiteral("Id")});

    // The rebuild kept the row, the unique index and the memo as text.
    auto cursor = db.query(QStringLiteral("select Note from Address where Id = ?"), {1});
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0), QVariant(QStringLiteral("0791234567")));
    EXPECT_THROW(db.exec(QStringLiteral("insert into Address (Id, AddrId) values (2, 'A1')")), DatabaseError);
    EXPECT_THROW(db.exec(QStringLiteral("insert into Address (Id, AddrId) values (1, 'A2')")), DatabaseError);
}

TEST_F(SqliteEngineTest, PrimaryKeyFormsOfAccessAndServers)
{
    SqliteEngine &db = created();
    const struct
    {
        const char *table;
        const char *statement;
        QStringList key;
    } cases[] = {
        {"A", "create index idx_A on [A] ([Id]) with primary", {QStringLiteral("Id")}},
        {"B", "create unique index idx_B on B (Id, [Name] desc) with primary;", {QStringLiteral("Id"), QStringLiteral("Name")}},
        {"C", "alter table \"C\" add constraint idx_C primary key (\"Name\",\"Id\")", {QStringLiteral("Name"), QStringLiteral("Id")}},
        {"D", "ALTER TABLE D ADD CONSTRAINT pk PRIMARY KEY (Id)", {QStringLiteral("Id")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        const QString table = QString::fromUtf8(c.table);
        db.exec(QStringLiteral("create table ") + table + QStringLiteral(" (Id integer not null, Name varchar(10))"));
        db.exec(QStringLiteral("create index idx_") + table + QStringLiteral("_Name on ") + table + QStringLiteral(" (Name)"));
        db.exec(QStringLiteral("insert into ") + table + QStringLiteral(" values (1, 'x'), (2, 'y')"));
        db.exec(QString::fromUtf8(c.statement));
        EXPECT_EQ(db.primaryKey(table), c.key);
        // Running it again is harmless; another key is refused.
        db.exec(QString::fromUtf8(c.statement));
        EXPECT_THROW(db.exec(QStringLiteral("create index other on ") + table + QStringLiteral(" (Name) with primary")),
                     DatabaseError);
        auto rows = db.query(QStringLiteral("select count(*) from ") + table);
        ASSERT_TRUE(rows->next());
        EXPECT_EQ(rows->value(0).toInt(), 2);
        auto index = db.query(QStringLiteral("select count(*) from sqlite_master where name = ?"),
                              {QString(QStringLiteral("idx_") + table + QStringLiteral("_Name"))});
        ASSERT_TRUE(index->next());
        EXPECT_EQ(index->value(0).toInt(), 1);
    }
    db.exec(QStringLiteral("create table E (Id integer)"));
    db.exec(QStringLiteral("insert into E values (1), (1)"));
    EXPECT_THROW(db.exec(QStringLiteral("create index idx_E on E (Id) with primary")), DatabaseError);
    EXPECT_TRUE(db.primaryKey(QStringLiteral("E")).isEmpty());
    EXPECT_THROW(db.exec(QStringLiteral("create index idx_E on E (Missing) with primary")), DatabaseError);
    EXPECT_THROW(db.exec(QStringLiteral("create index idx_F on F (Id) with primary")), DatabaseError);
}

TEST_F(SqliteEngineTest, AutoincrementBecomesSqliteKey)
{
    SqliteEngine &db = created();
    db.exec(QStringLiteral("create table Brief ([Id] autoincrement, [Titel] varchar(60))"));
    db.exec(QStringLiteral("insert into Brief (Titel) values (?)"), {QStringLiteral("a")});
    db.exec(QStringLiteral("insert into Brief (Titel) values (?)"), {QStringLiteral("b")});
    EXPECT_EQ(db.lastInsertId().toLongLong(), 2);
    const QList<ColumnInfo> columns = db.columns(QStringLiteral("Brief"));
    ASSERT_EQ(columns.size(), 2);
    EXPECT_TRUE(columns[0].autoIncrement);
    EXPECT_TRUE(columns[0].primaryKey);
    EXPECT_FALSE(columns[1].autoIncrement);
}

TEST_F(SqliteEngineTest, ExecCountsRowsAndBindsValues)
{
    SqliteEngine &db = created();
    db.exec(QStringLiteral("create table T (a integer, b varchar(10), c blob, d datetime)"));
    const QByteArray bytes("\x00\x01\x02", 3);
    EXPECT_EQ(db.exec(QStringLiteral("insert into T values (?, ?, ?, ?)"),
                      {1, QStringLiteral("x'); drop table T; --"), bytes,
                       QDateTime(QDate(2024, 2, 29), QTime(13, 5, 0))}),
              1);
    db.exec(QStringLiteral("insert into T (a) values (2)"));
    db.exec(QStringLiteral("insert into T (a) values (3)"));
    EXPECT_EQ(db.exec(QStringLiteral("update T set a = a + 10 where a > ?"), {1}), 2);
    auto cursor = db.query(QStringLiteral("select a, b, c, d from T where a = 1"));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->row(), (QVariantList{qint64(1), QStringLiteral("x'); drop table T; --"), bytes,
                                           QStringLiteral("2024-02-29 13:05:00")}));
    EXPECT_FALSE(cursor->next());
    EXPECT_FALSE(cursor->next());
    EXPECT_EQ(cursor->columns().at(1).declaredType, u"varchar");
    EXPECT_EQ(cursor->columns().at(1).size, 10);
    EXPECT_THROW(db.query(QStringLiteral("select * from T where a = ?")), DatabaseError);
}

TEST_F(SqliteEngineTest, TransactionRollsBackUnlessCommitted)
{
    SqliteEngine &db = created();
    db.exec(QStringLiteral("create table T (a integer)"));
    {
        Transaction transaction(db);
        db.exec(QStringLiteral("insert into T values (1)"));
    }
    {
        Transaction transaction(db);
        db.exec(QStringLiteral("insert into T values (2)"));
        transaction.commit();
    }
    auto cursor = db.query(QStringLiteral("select count(*), max(a) from T"));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->row(), (QVariantList{qint64(1), qint64(2)}));
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(SqliteEngineTest, TableNamesAreUserTablesSorted)
{
    SqliteEngine &db = created();
    EXPECT_TRUE(db.tableNames().isEmpty());
    db.exec(QStringLiteral("create table ini (a integer)"));
    db.exec(QStringLiteral("create table Company (a integer primary key autoincrement)"));
    db.exec(QStringLiteral("insert into Company default values"));
    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("Company"), QStringLiteral("ini")}));
    EXPECT_TRUE(db.hasTable(QStringLiteral("INI")));
}

TEST_F(SqliteEngineTest, TwoConnectionsShareOneFile)
{
    SqliteEngine &first = created();
    first.exec(QStringLiteral("create table T (a integer)"));
    SqliteEngine second(path("office.mdb"));
    second.open();
    Transaction writing(first);
    first.exec(QStringLiteral("insert into T values (1)"));
    auto cursor = second.query(QStringLiteral("select count(*) from T"));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toInt(), 0);
    cursor.reset();
    writing.commit();
    cursor = second.query(QStringLiteral("select count(*) from T"));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toInt(), 1);
}

TEST_F(SqliteEngineTest, AWriterWaitsForAnotherProgramsWriter)
{
    SqliteEngine &setup = created();
    setup.exec(QStringLiteral("create table T (a integer)"));
    setup.close();

    std::promise<void> locked;
    std::thread other([&] {
        SqliteEngine first(path("office.mdb"));
        first.open();
        Transaction transaction(first);
        first.exec(QStringLiteral("insert into T values (1)"));
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        transaction.commit();
    });
    locked.get_future().wait();
    SqliteEngine second(path("office.mdb"));
    second.open();
    EXPECT_EQ(second.exec(QStringLiteral("insert into T values (2)")), 1);
    other.join();
    auto cursor = second.query(QStringLiteral("select count(*) from T"));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toInt(), 2);
}

TEST_F(SqliteEngineTest, AProgramKilledMidWriteLeavesTheFileIntact)
{
    SqliteEngine &setup = created();
    setup.exec(QStringLiteral("create table T (a integer, b varchar(200))"));
    setup.exec(QStringLiteral("insert into T values (1, 'kept')"));
    setup.close();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteEngine writer(path("office.mdb"));
        writer.open();
        writer.beginTransaction();
        for (int i = 0; i < 20000; ++i)
            writer.exec(QStringLiteral("insert into T values (?, ?)"), {i, QString(150, u'x')});
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    SqliteEngine reader(path("office.mdb"));
    reader.open();
    auto check = reader.query(QStringLiteral("pragma integrity_check"));
    ASSERT_TRUE(check->next());
    EXPECT_EQ(check->value(0).toString(), u"ok");
    auto cursor = reader.query(QStringLiteral("select count(*), max(b) from T"));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->row(), (QVariantList{qint64(1), QStringLiteral("kept")}));
}

TEST_F(SqliteEngineTest, ADatabaseTheUserMayOnlyReadOpensForReading)
{
    SqliteEngine &setup = created();
    setup.exec(QStringLiteral("create table T (a integer)"));
    setup.exec(QStringLiteral("insert into T values (1)"));
    setup.close();
    const QString file = path("office.mdb");
    const QByteArray folderName = QFile::encodeName(m_dir.path());
    const QByteArray fileName = QFile::encodeName(file);

    struct Case { mode_t folder, file; bool readOnly; } cases[] = {
        {0777, 0444, true},
        {0755, 0666, true},   // the file may be written, its folder not: no log, no journal
        {0755, 0444, true},
        {0777, 0666, false},  // last, as it writes
    };
    for (const Case &c : cases) {
        // A reader leaves the log's files behind with the file's permissions.
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
        ASSERT_EQ(chmod(folderName.constData(), c.folder), 0);
        ASSERT_EQ(chmod(fileName.constData(), c.file), 0);
        const int code = runUnprivileged([&] {
            SqliteEngine engine(file);
            engine.open();
            if (engine.isReadOnly() != c.readOnly)
                return 1;
            const std::unique_ptr<Cursor> cursor = engine.query(QStringLiteral("select count(*) from T"));
            if (!cursor->next() || cursor->value(0).toInt() != 1)
                return 2;
            try {
                engine.exec(QStringLiteral("insert into T values (2)"));
            } catch (const DatabaseError &error) {
                return c.readOnly && error.message() == Engine::readOnlyMessage(file) ? 0 : 3;
            }
            return c.readOnly ? 4 : 0;
        });
        EXPECT_EQ(code, 0) << std::oct << c.folder << ' ' << c.file;
    }
    chmod(folderName.constData(), 0700);
}

TEST_F(SqliteEngineTest, ForeignFilesAreRefusedAndKept)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        const char *expected;
    };
    const Case cases[] = {
        {"jet.mdb", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, 'j'), "Access-Datenbank"},
        {"text.mdb", QByteArray(2000, 't'), "keine Datenbank"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        out.close();
        for (const SqliteEngine::OpenMode mode : {SqliteEngine::OpenMode::ExistingFile, SqliteEngine::OpenMode::CreateFile}) {
            SqliteEngine db(file, mode);
            try {
                db.open();
                ADD_FAILURE() << "opened";
            } catch (const DatabaseError &error) {
                EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.expected))) << error.what();
                EXPECT_TRUE(error.message().contains(file));
            }
            EXPECT_FALSE(db.isOpen());
        }
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), c.content);
    }
    SqliteEngine missing(path("missing.mdb"));
    EXPECT_THROW(missing.open(), DatabaseError);
    EXPECT_FALSE(QFile::exists(path("missing.mdb")));
}

} // namespace

TEST_F(SqliteEngineTest, KeptStatementsStartAfreshEachTime)
{
    SqliteEngine &db = created();
    db.exec(QStringLiteral("create table T (Id integer primary key, Name varchar(20))"));
    const QString insert = QStringLiteral("insert into T (Name) values (?)");
    const QString select = QStringLiteral("select Name from T where Id >= ? order by Id");
    for (const char *name : {"a", "b", "c"})
        db.exec(insert, {QString::fromLatin1(name)});

    // A cursor given up in the middle hands its statement back reset.
    {
        const std::unique_ptr<Cursor> half = db.query(select, {1});
        ASSERT_TRUE(half->next());
    }
    const auto names = [&](int from) {
        QStringList result;
        const std::unique_ptr<Cursor> cursor = db.query(select, {from});
        while (cursor->next())
            result.append(cursor->value(0).toString());
        return result;
    };
    EXPECT_EQ(names(2), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(names(1), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    // The same text twice at once gets two statements.
    const std::unique_ptr<Cursor> first = db.query(select, {3});
    const std::unique_ptr<Cursor> second = db.query(select, {1});
    ASSERT_TRUE(first->next());
    ASSERT_TRUE(second->next());
    EXPECT_EQ(first->value(0).toString(), QStringLiteral("c"));
    EXPECT_EQ(second->value(0).toString(), QStringLiteral("a"));

    // A cursor outliving its connection ends its own statement.
    std::unique_ptr<Cursor> late = db.query(select, {1});
    db.close();
    late.reset();
    db.open();
    EXPECT_EQ(names(1).size(), 3);
}

// A bulk write leaves the disk syncs for its end and then puts back the
// connection's own settings, the batches synced to the disk.
TEST_F(SqliteEngineTest, ABulkWriteSyncsAtItsEndAndPutsTheSettingsBack)
{
    SqliteEngine &engine = created();
    const auto setting = [&](const char *name) {
        const std::unique_ptr<Cursor> value = engine.query(QStringLiteral("pragma ") + QLatin1String(name));
        return value->next() ? value->value(0).toLongLong() : -1;
    };
    engine.exec(QStringLiteral("pragma wal_autocheckpoint = 500"));
    const qint64 synchronous = setting("synchronous");
    engine.exec(QStringLiteral("create table T (A integer)"));
    engine.setBulkWrite(true);
    EXPECT_EQ(setting("synchronous"), 1) << "normal";
    for (int batch = 0; batch < 3; ++batch) {
        Transaction transaction(engine);
        engine.exec(QStringLiteral("insert into T values (?)"), {batch});
        transaction.commit();
    }
    engine.setBulkWrite(false);
    EXPECT_EQ(setting("synchronous"), synchronous);
    EXPECT_EQ(setting("wal_autocheckpoint"), 500);
    const std::unique_ptr<Cursor> log = engine.query(QStringLiteral("pragma wal_checkpoint(passive)"));
    ASSERT_TRUE(log->next());
    EXPECT_EQ(log->value(1).toLongLong(), log->value(2).toLongLong()) << "every page of the log is in the file";
}

TEST_F(SqliteEngineTest, SqliteTextsReachTheMessageInGerman)
{
    SqliteEngine &db = created();
    try {
        db.exec(QStringLiteral("select * from Fehlt"));
        FAIL() << "a missing table was read";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Tabelle nicht vorhanden: Fehlt (no such table: Fehlt)")))
            << error.message().toStdString();
    }
}
