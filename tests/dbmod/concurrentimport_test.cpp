#include "database/dataset/sqltable.h"
#include "database/dbmod/bulkwrite.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/import.h"
#include "database/engines/sqliteengine.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <future>
#include <thread>

namespace {

class ConcurrentImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SqliteEngine setup(database(), SqliteEngine::OpenMode::CreateFile);
        setup.open();
        setup.exec(QStringLiteral("create table T (Id integer primary key autoincrement, Name varchar(30), "
                                  "City varchar(30))"));
    }

    QString database() const { return m_dir.filePath(QStringLiteral("shared.mdb")); }

    QString writeRecords(int count)
    {
        const QString file = m_dir.filePath(QStringLiteral("records.csv"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Name;City\r\n");
        for (int i = 0; i < count; ++i)
            out.write("Name" + QByteArray::number(i) + ";Bern\r\n");
        return file;
    }

    qint64 count(const QString &where)
    {
        SqliteEngine reader(database());
        reader.open();
        const std::unique_ptr<Cursor> cursor = reader.query(QStringLiteral("select count(*) from T where ") + where);
        return cursor->next() ? cursor->value(0).toLongLong() : -1;
    }

    QString tool() const { return qEnvironmentVariable("VELMORA_PROGRAM_DIR") + QStringLiteral("/bin/velmora-db"); }

    // Runs the tool to its end; its standard output. No message of a locked
    // database may reach the user.
    QByteArray runTool(const QStringList &arguments)
    {
        QProcess process;
        process.start(tool(), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        const QByteArray errors = process.readAllStandardError();
        EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();
        EXPECT_FALSE(errors.contains("gesperrt")) << errors.toStdString();
        return process.readAllStandardOutput();
    }

    QTemporaryDir m_dir;
};

} // namespace

// Four programs import into one file while another writer commits and starts
// again at once for longer than the busy timeout: each waits as long as that
// writer makes progress, then they hand the lock on batch by batch.
TEST_F(ConcurrentImportTest, FourWriterProcessesAllFinish)
{
    constexpr int Records = 25000;   // three batches each
    const QString file = writeRecords(Records);

    std::promise<void> writing;
    std::atomic<int> written{0};
    std::thread greedy([&] {
        SqliteEngine engine(database());
        engine.open();
        QElapsedTimer clock;
        clock.start();
        bool first = true;
        while (clock.elapsed() < SqliteEngine::BusyTimeout + 1000) {
            Transaction transaction(engine);
            engine.exec(QStringLiteral("insert into T (Name) values ('greedy')"));
            transaction.commit();
            ++written;
            if (std::exchange(first, false))
                writing.set_value();
        }
    });
    writing.get_future().wait();

    const QString tool = qEnvironmentVariable("VELMORA_PROGRAM_DIR") + QStringLiteral("/bin/velmora-db");
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < 4; ++i) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(tool, {QStringLiteral("import"), database(), QStringLiteral("T"), file});
    }
    for (const std::unique_ptr<QProcess> &writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(120000));
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().toStdString();
        EXPECT_EQ(writer->readAllStandardOutput(), QByteArray::number(Records) + '\n');
    }
    greedy.join();
    EXPECT_EQ(count(QStringLiteral("Name like 'Name%'")), 4 * Records);
    EXPECT_EQ(count(QStringLiteral("Name = 'greedy'")), written.load());
}

TEST_F(ConcurrentImportTest, AnImportThatGivesUpSaysHowManyRecordsItKept)
{
    SqliteEngine holder(database());
    holder.open();
    Transaction locked(holder);
    holder.exec(QStringLiteral("insert into T (Name) values ('holder')"));

    SqliteEngine engine(database());
    engine.setBusyTimeout(200);
    engine.open();
    SqlTable table(&engine, QStringLiteral("T"));
    table.open();
    try {
        DBImportLines({QStringLiteral("Name;City"), QStringLiteral("Huber;Basel")}, &table, QString(), true);
        ADD_FAILURE() << "the import wrote past a lock";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().endsWith(QStringLiteral("Die Datenbank ist von einem anderen Programm gesperrt. "
                                                            "Bis zum Abbruch wurden 0 Datensätze gespeichert.")))
            << error.message().toStdString();
    }
}

// While one program imports, others count, export and edit the same file:
// each waits for the batches being written instead of failing, sees only
// whole batches, and the edits beside the import all land.
TEST_F(ConcurrentImportTest, CountsExportsAndEditsBesideAnImport)
{
    constexpr int Records = 50000;
    const QString file = writeRecords(Records);
    {
        SqliteEngine first(database());
        first.open();
        first.exec(QStringLiteral("insert into T (Name, City) values ('Erster', 'Bern')"));
    }
    QProcess importer;
    importer.start(tool(), {QStringLiteral("import"), database(), QStringLiteral("T"), file});
    ASSERT_TRUE(importer.waitForStarted());

    SqliteEngine engine(database());
    engine.open();
    SqlTable table(&engine, QStringLiteral("T"));
    table.open();
    const auto wholeBatches = [](qint64 records) {
        return (records - 1) % BulkWrite::BatchSize == 0 || records == Records + 1;
    };
    int round = 0;
    bool importing = true;
    do {
        const QByteArray counted = runTool({QStringLiteral("count"), database(), QStringLiteral("T")});
        EXPECT_TRUE(wholeBatches(counted.trimmed().toLongLong())) << counted.toStdString();
        const QString exported = m_dir.filePath(QStringLiteral("export.csv"));
        const QByteArray written = runTool({QStringLiteral("export"), database(), QStringLiteral("T"), exported});
        EXPECT_TRUE(wholeBatches(written.trimmed().toLongLong())) << written.toStdString();

        table.refresh();
        table.first();
        table.edit();
        table.fieldByName(QStringLiteral("City"))->setValue(QStringLiteral("Runde %1").arg(++round));
        table.post();
        // Without an event loop only a wait notices that the import ended.
        importing = importing && !importer.waitForFinished(0);
    } while (importing || round < 3);

    ASSERT_TRUE(!importing || importer.waitForFinished(120000));
    EXPECT_EQ(importer.exitCode(), 0) << importer.readAllStandardError().toStdString();
    EXPECT_EQ(count(QStringLiteral("1 = 1")), Records + 1);
    EXPECT_EQ(count(QStringLiteral("City = 'Runde ") + QString::number(round) + u'\''), 1);
}

// A field another program changed after this one read it is not
// overwritten by this one's edit; an edit of other fields lands beside it.
TEST_F(ConcurrentImportTest, AnEditAfterAnotherProgramsChangeIsRefused)
{
    SqliteEngine engine(database());
    engine.open();
    engine.exec(QStringLiteral("insert into T (Name, City) values ('Huber', 'Basel')"));
    SqlTable table(&engine, QStringLiteral("T"));
    table.open();
    table.first();
    runTool({QStringLiteral("sql"), database(), QStringLiteral("update T set City = 'Chur' where Name = 'Huber'")});
    table.edit();
    table.fieldByName(QStringLiteral("City"))->setValue(QStringLiteral("Bern"));
    EXPECT_THROW(table.post(), DatabaseError);
    EXPECT_EQ(count(QStringLiteral("Name = 'Huber' and City = 'Chur'")), 1);
    table.cancel();
    table.edit();
    table.fieldByName(QStringLiteral("Name"))->setValue(QStringLiteral("Huber-Meier"));
    table.post();
    EXPECT_EQ(count(QStringLiteral("Name = 'Huber-Meier' and City = 'Chur'")), 1);
}
