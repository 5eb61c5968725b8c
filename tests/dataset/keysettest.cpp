#include "database/dataset/keysetcursor.h"
#include "database/dataset/sqltable.h"
#include "database/engines/sqliteengine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <random>

// A table larger than the page cache, so that paging, eviction and the
// shifting of rows after writes are exercised.
class KeysetTest : public ::testing::Test
{
protected:
    static constexpr int Rows = KeysetCursor::PageSize * (KeysetCursor::CachedPages + 15) + 7;

    void SetUp() override
    {
        engine = std::make_unique<SqliteEngine>(folder.filePath(QStringLiteral("keyset.db")),
                                                SqliteEngine::OpenMode::CreateFile);
        engine->open();
        engine->exec(QStringLiteral("CREATE TABLE Item (Id integer not null, Name varchar(20))"));
        Transaction transaction(*engine);
        for (int id = 1; id <= Rows; ++id)
            engine->exec(QStringLiteral("INSERT INTO Item VALUES (?, ?)"), {id, QStringLiteral("N%1").arg(id)});
        transaction.commit();
        table = std::make_unique<SqlTable>(engine.get(), QStringLiteral("Item"));
        table->open();
    }

    int id() const { return table->fieldByName(QStringLiteral("Id"))->value().toInt(); }

    QTemporaryDir folder;
    std::unique_ptr<SqliteEngine> engine;
    std::unique_ptr<SqlTable> table;
};

TEST_F(KeysetTest, EveryRecordIsFoundInAnyOrderOfAccess)
{
    ASSERT_EQ(table->recordCount(), Rows);
    int expected = 0;
    for (table->first(); !table->eof(); table->next())
        ASSERT_EQ(id(), ++expected);
    EXPECT_EQ(expected, Rows);

    std::vector<int> order(Rows);
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (const int recNo : order) {
        table->setRecNo(recNo);
        ASSERT_EQ(id(), recNo);
        ASSERT_EQ(table->fieldByName(QStringLiteral("Name"))->displayText(), QStringLiteral("N%1").arg(recNo));
    }
}

TEST_F(KeysetTest, WritesShiftTheFollowingRecords)
{
    const int page = KeysetCursor::PageSize;
    table->setRecNo(page);
    table->remove();
    EXPECT_EQ(id(), page + 1);
    table->setRecNo(2 * page);
    table->insert();
    table->fieldByName(QStringLiteral("Id"))->setValue(0);
    table->post();
    EXPECT_EQ(table->recordCount(), Rows);
    table->setRecNo(2 * page - 1);
    EXPECT_EQ(id(), 2 * page);
    table->next();
    EXPECT_EQ(id(), 0);
    table->next();
    EXPECT_EQ(id(), 2 * page + 1);
    table->last();
    EXPECT_EQ(id(), Rows);

    table->refresh();
    table->last();
    EXPECT_EQ(id(), 0);   // after a refresh the new record stands in storage order
}

TEST_F(KeysetTest, SortAndFilterWorkOnTheKeys)
{
    table->setSortFields(QStringLiteral("Id DESC"));
    EXPECT_EQ(id(), 1);   // the cursor stays on its record
    EXPECT_EQ(table->recNo(), Rows);
    table->first();
    EXPECT_EQ(id(), Rows);
    table->setFilterText(QStringLiteral("[Id] > %1").arg(Rows - 100));
    table->setFiltered(true);
    EXPECT_EQ(table->recordCount(), 100);
    EXPECT_EQ(id(), Rows);
    ASSERT_TRUE(table->locate(QStringLiteral("Name"), QStringLiteral("N%1").arg(Rows - 50)));
    EXPECT_EQ(table->recNo(), 51);
    EXPECT_FALSE(table->locate(QStringLiteral("Name"), QStringLiteral("N1")));
}
