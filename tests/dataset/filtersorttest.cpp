#include "backends.h"

#include "database/engines/databaseerror.h"

#include <gtest/gtest.h>

class FilterSortTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        backend = makeBackend(GetParam());
        ASSERT_TRUE(backend);
        table = backend->create(sampleRows());
    }

    std::unique_ptr<Backend> backend;
    std::unique_ptr<DataSet> table;
};

TEST_P(FilterSortTest, OneConditionFilters)
{
    struct Case { const char *filter; QStringList expected; };
    const QList<Case> cases = {
        {"[City] = 'zürich'", {QStringLiteral("Müller"), QStringLiteral("meier")}},
        {"City='ZÜRICH'", {QStringLiteral("Müller"), QStringLiteral("meier")}},
        {"[Amount] > 5", {QStringLiteral("Müller"), QStringLiteral("Özdemir")}},
        {"[Amount] <= 0", {QStringLiteral("meier"), QStringLiteral("Äbi")}},
        {"Amount >= 12.5", {QStringLiteral("Müller"), QStringLiteral("Özdemir")}},
        {"[Born] = null", {QStringLiteral("Bauer")}},
        {"[Born] <> null", {QStringLiteral("Müller"), QStringLiteral("Özdemir"), QStringLiteral("meier"), QStringLiteral("Äbi")}},
        {"[Born] < '01.01.1990'", {QStringLiteral("Müller"), QStringLiteral("Özdemir")}},
        {"[Name] like 'm%'", {QStringLiteral("Müller"), QStringLiteral("meier")}},
        {"[Name] like '%DEM%'", {QStringLiteral("Özdemir")}},
        {"[Name] <> 'bauer'", {QStringLiteral("Müller"), QStringLiteral("Özdemir"), QStringLiteral("meier"), QStringLiteral("Äbi")}},
        {"[Active] = true", {QStringLiteral("Müller"), QStringLiteral("Özdemir"), QStringLiteral("Äbi")}},
        {"[City] = 'Paris'", {}},
    };
    table->setFiltered(true);
    for (const Case &c : cases) {
        table->setFilterText(QString::fromUtf8(c.filter));
        EXPECT_EQ(names(*table), c.expected) << c.filter;
        EXPECT_EQ(table->recordCount(), c.expected.size()) << c.filter;
        table->first();
        EXPECT_TRUE(table->bof());
    }
}

TEST_P(FilterSortTest, FilterAppliesOnlyWhileFiltered)
{
    table->setFilterText(QStringLiteral("[Amount] > 5"));
    EXPECT_EQ(table->recordCount(), 5);
    table->setFiltered(true);
    EXPECT_EQ(table->recordCount(), 2);
    table->close();
    table->open();
    EXPECT_EQ(table->recordCount(), 2);
    table->setFiltered(false);
    EXPECT_EQ(table->recordCount(), 5);
}

TEST_P(FilterSortTest, BadFilterIsRefusedAndTheOldOneStays)
{
    table->setFiltered(true);
    table->setFilterText(QStringLiteral("[Amount] > 5"));
    EXPECT_THROW(table->setFilterText(QStringLiteral("[Nope] = 1")), DatabaseError);
    EXPECT_THROW(table->setFilterText(QStringLiteral("Amount >")), DatabaseError);
    EXPECT_THROW(table->setFilterText(QStringLiteral("[Amount] > 'viel'")), DatabaseError);
    EXPECT_EQ(table->filterText(), QStringLiteral("[Amount] > 5"));
    EXPECT_EQ(table->recordCount(), 2);
}

TEST_P(FilterSortTest, SortOrdersAndKeepsTheCurrentRecord)
{
    table->setRecNo(2);
    table->setSortFields(QStringLiteral("Amount"));
    EXPECT_EQ(table->fieldByName(QStringLiteral("Name"))->displayText(), QStringLiteral("Bauer"));
    EXPECT_EQ(table->recNo(), 3);
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Äbi"), QStringLiteral("meier"), QStringLiteral("Bauer"),
                                          QStringLiteral("Müller"), QStringLiteral("Özdemir")}));
    table->setSortFields(QStringLiteral("Active;Amount DESC"));
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Bauer"), QStringLiteral("meier"), QStringLiteral("Özdemir"),
                                          QStringLiteral("Müller"), QStringLiteral("Äbi")}));
    EXPECT_THROW(table->setSortFields(QStringLiteral("Nope")), DatabaseError);
    EXPECT_EQ(table->sortFields(), QStringLiteral("Active;Amount DESC"));
}

// Every kind orders texts as a German telephone book: "Ä" as "Ae", "Ü" as "Ue".
TEST_P(FilterSortTest, TextsSortInGermanOrderOnEveryKind)
{
    table->setSortFields(QStringLiteral("Name"));
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Äbi"), QStringLiteral("Bauer"), QStringLiteral("meier"),
                                          QStringLiteral("Müller"), QStringLiteral("Özdemir")}));
    table->setSortFields(QStringLiteral("Name DESC"));
    EXPECT_EQ(names(*table).first(), QStringLiteral("Özdemir"));
}

TEST_P(FilterSortTest, NewRecordOutsideTheFilterStaysUntilRefresh)
{
    table->setFiltered(true);
    table->setFilterText(QStringLiteral("[Amount] > 5"));
    table->append();
    table->fieldByName(QStringLiteral("Name"))->setValue(QStringLiteral("Klein"));
    table->fieldByName(QStringLiteral("Amount"))->setValue(1);
    table->post();
    EXPECT_EQ(table->recordCount(), 3);
    table->refresh();
    EXPECT_EQ(table->recordCount(), 2);
    EXPECT_EQ(backend->storedNames().size(), 6);
}

TEST_P(FilterSortTest, AChainOfTenThousandTermsFilters)
{
    QStringList terms;
    for (int i = 0; i < 9999; ++i)
        terms.append(QStringLiteral("[Amount] = %1").arg(1000 + i));
    terms.append(QStringLiteral("[City] like 'b%'"));
    table->setFilterText(terms.join(QStringLiteral(" or ")));
    table->setFiltered(true);
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Bauer"), QStringLiteral("Özdemir")}));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FilterSortTest, ::testing::ValuesIn(backendNames()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });
