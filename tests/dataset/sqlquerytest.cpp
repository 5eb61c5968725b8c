#include "database/dataset/sqlquery.h"
#include "database/engines/sqliteengine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

class SqlQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = std::make_unique<SqliteEngine>(folder.filePath(QStringLiteral("query.db")),
                                                SqliteEngine::OpenMode::CreateFile);
        engine->open();
        engine->exec(QStringLiteral("CREATE TABLE Article (ArticleNo varchar(20) not null, Title varchar(60), "
                                    "Price currency, Added datetime)"));
        const QVariantList rows[] = {
            {QStringLiteral("A-1"), QStringLiteral("Schraube"), 0.25, QStringLiteral("2024-03-05 14:30:00")},
            {QStringLiteral("A-2"), QStringLiteral("Mutter"), 0.1, QVariant()},
            {QStringLiteral("B-7"), QStringLiteral("Dübel"), 1.5, QStringLiteral("2023-12-24")},
        };
        for (const QVariantList &row : rows)
            engine->exec(QStringLiteral("INSERT INTO Article VALUES (?, ?, ?, ?)"), row);
    }

    QTemporaryDir folder;
    std::unique_ptr<SqliteEngine> engine;
};

TEST_F(SqlQueryTest, ReadsTypedFieldsWithBoundParameters)
{
    SqlQuery query(engine.get());
    query.setSql(QStringLiteral("SELECT ArticleNo, Title, Price, Added, Price * 2 AS Double "
                                "FROM Article WHERE Price < ? ORDER BY ArticleNo"),
                 {1.0});
    query.open();
    EXPECT_EQ(query.kind(), DataSet::Kind::Sql);
    ASSERT_EQ(query.fieldCount(), 5);
    EXPECT_EQ(query.recordCount(), 2);
    EXPECT_EQ(query.field(0)->type(), FieldType::String);
    EXPECT_EQ(query.field(0)->size(), 20);
    EXPECT_EQ(query.field(2)->type(), FieldType::Currency);
    EXPECT_EQ(query.field(3)->type(), FieldType::DateTime);
    EXPECT_EQ(query.field(4)->type(), FieldType::Float);
    EXPECT_EQ(query.field(3)->value().toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    EXPECT_EQ(query.field(3)->displayText(), QStringLiteral("05.03.2024 14:30:00"));
    EXPECT_DOUBLE_EQ(query.field(4)->value().toDouble(), 0.5);
    query.next();
    EXPECT_TRUE(query.field(3)->isNull());
}

TEST_F(SqlQueryTest, IsReadOnlyAndRefreshRunsTheStatementAgain)
{
    SqlQuery query(engine.get());
    query.setSql(QStringLiteral("SELECT * FROM Article"));
    query.open();
    EXPECT_FALSE(query.canModify());
    EXPECT_THROW(query.edit(), DatabaseError);
    EXPECT_THROW(query.setSql(QStringLiteral("SELECT 1")), DatabaseError);

    engine->exec(QStringLiteral("INSERT INTO Article (ArticleNo) VALUES ('C-1')"));
    EXPECT_EQ(query.recordCount(), 3);
    query.refresh();
    EXPECT_EQ(query.recordCount(), 4);

    query.setSortFields(QStringLiteral("Price DESC"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("Title"))->displayText(), QStringLiteral("Schraube"));
    query.first();
    EXPECT_EQ(query.fieldByName(QStringLiteral("Title"))->displayText(), QStringLiteral("Dübel"));
    query.setFilterText(QStringLiteral("[Title] like 'd%'"));
    query.setFiltered(true);
    EXPECT_EQ(query.recordCount(), 1);
}

TEST_F(SqlQueryTest, BadStatementsRaiseAndLeaveItClosed)
{
    SqlQuery query(engine.get());
    EXPECT_THROW(query.open(), DatabaseError);
    query.setSql(QStringLiteral("SELECT * FROM Nowhere"));
    EXPECT_THROW(query.open(), DatabaseError);
    EXPECT_FALSE(query.isActive());
    EXPECT_EQ(query.fieldCount(), 0);
    SqlQuery unconnected;
    unconnected.setSql(QStringLiteral("SELECT 1"));
    EXPECT_THROW(unconnected.open(), DatabaseError);
}
