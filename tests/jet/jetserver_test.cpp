#include "jetfixture.h"
#include "testserver.h"

#include "database/adolib/adolib.h"
#include "database/engines/enginefactory.h"
#include "database/jet/jetfile.h"
#include "database/jet/jetmigration.h"
#include "commandlinerun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class JetServerTest : public ::testing::TestWithParam<TestServer::Server>
{
};

TEST_P(JetServerTest, EveryTableArrivesAsMdbExportPrintsIt)
{
    VELMORA_REQUIRE_SERVER_OF(GetParam());
    REQUIRE_MDB_EXPORT();
    TestServer::ScratchDatabase scratch(GetParam());
    const QString source = JetFixture::sampleFile();
    const ToolRun result = run({QStringLiteral("migrate"), source, scratch.connectionString()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.count(u'\n'), 9);

    const std::unique_ptr<Engine> db = createEngine(scratch.connectionString());
    db->open();
    for (const QString &table : db->tableNames()) {
        const QList<QStringList> expected = JetFixture::mdbExport(source, table);
        const QList<QStringList> got = JetFixture::migrated(*db, source, table);
        ASSERT_EQ(got.size(), expected.size()) << table.toStdString();
        for (qsizetype row = 0; row < got.size(); ++row)
            ASSERT_EQ(got.at(row), expected.at(row)) << table.toStdString() << " record " << row + 1;
    }
    EXPECT_EQ(db->tableNames().size(), 9);
}

INSTANTIATE_TEST_SUITE_P(BothServers, JetServerTest, ::testing::ValuesIn(TestServer::all()),
                         [](const ::testing::TestParamInfo<TestServer::Server> &info) {
                             return TestServer::name(info.param).toStdString();
                         });

// A refused copy into a table that was there before leaves it as it was,
// transactions or not (tables of older installations are MyISAM).
TEST(JetServer, ARefusalLeavesATableWithoutTransactionsAsItWas)
{
    VELMORA_REQUIRE_SERVER();
    TestServer::ScratchDatabase scratch;
    TADOLib lib;
    lib.DBCom = QStringList{QStringLiteral("[Tables]"), QStringLiteral("Shippers"), QStringLiteral("[Shippers]"),
                            QStringLiteral("ShipperID,integer"), QStringLiteral("CompanyName,varchar,14"),
                            QStringLiteral("Phone,varchar,24")};
    Connection connection;
    lib.ADOOpen(&connection, scratch.connectionString());
    lib.CreateAllTables();
    Engine &db = *connection.engine();
    db.exec(QStringLiteral("insert into Shippers (ShipperID, CompanyName) values (9, 'Schon da')"));
    JetFile jet(JetFixture::sampleFile());
    JetMigration migration(jet, lib);
    try {
        migration.copy(QStringLiteral("Shippers"));
        ADD_FAILURE() << "a name of 16 characters went into 14";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Datensatz 3"))) << error.message().toStdString();
    }
    const auto rows = db.query(QStringLiteral("select ShipperID from Shippers"));
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->value(0).toInt(), 9);
    EXPECT_FALSE(rows->next());
}

// A run refused at a damaged table leaves the tables before it; the next
// run replaces them.
TEST(JetServer, ARepeatedRunReplacesWhatARefusedRunLeft)
{
    VELMORA_REQUIRE_SERVER();
    TestServer::ScratchDatabase scratch;
    QTemporaryDir dir;
    QFile sample(JetFixture::sampleFile());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray damaged = sample.readAll();
    damaged.replace(570 * 2048, 2048, QByteArray(2048, '\0'));
    const QString file = dir.filePath(QStringLiteral("damaged.mdb"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(damaged);
    out.close();

    const ToolRun refused = run({QStringLiteral("migrate"), file, scratch.connectionString()});
    ASSERT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Tabelle \"Products\""))) << refused.err.toStdString();
    {
        const std::unique_ptr<Engine> db = createEngine(scratch.connectionString());
        db->open();
        EXPECT_FALSE(db->hasTable(QStringLiteral("Products")));
        EXPECT_TRUE(db->hasTable(QStringLiteral("Order Details")));
        EXPECT_TRUE(db->hasTable(JetMigration::UnfinishedTable));
    }

    const ToolRun repeated = run({QStringLiteral("migrate"), JetFixture::sampleFile(), scratch.connectionString()});
    ASSERT_EQ(repeated.exitCode, 0) << repeated.err.toStdString();
    const std::unique_ptr<Engine> db = createEngine(scratch.connectionString());
    db->open();
    EXPECT_EQ(db->tableNames().size(), 9);
    const auto count = db->query(QStringLiteral("select count(*) from `Order Details`"));
    ASSERT_TRUE(count->next());
    EXPECT_EQ(count->value(0).toInt(), 2155);
}

} // namespace
