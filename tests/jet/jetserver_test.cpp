#include "jetfixture.h"
#include "testserver.h"

#include "database/engines/enginefactory.h"
#include "dbtoolrun.h"

#include <gtest/gtest.h>

namespace {

TEST(JetServer, EveryTableArrivesInMariaDbAsMdbExportPrintsIt)
{
    VELMORA_REQUIRE_SERVER();
    REQUIRE_MDB_EXPORT();
    TestServer::ScratchDatabase scratch;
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

} // namespace
