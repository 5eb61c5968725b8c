#include "backends.h"
#include "scriptedinteraction.h"

#include "database/dbmod/filterconditions.h"
#include "database/dbmod/textsearch.h"

#include <gtest/gtest.h>

namespace {

class FilterConditionsTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        m_backend = makeBackend(GetParam(), QStringLiteral("FilterCond"));
        m_table = m_backend->create({
            {QStringLiteral("Bauer"), QStringLiteral("Bern"), 3, QString(), false},
            {QStringLiteral("Huber"), QStringLiteral("Basel"), 12.5, QStringLiteral("1970-03-05"), true},
            {QStringLiteral("Meierhans"), QStringLiteral("Zürich"), 0, QStringLiteral("2001-07-01"), false},
            {QStringLiteral("MEIER"), QStringLiteral("Luzern"), 7, QStringLiteral("1999-01-31"), true},
        });
    }

    bool memory() const { return m_table->kind() == DataSet::Kind::Memory; }

    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<DataSet> m_table;
};

} // namespace

TEST_P(FilterConditionsTest, MakeFilterCondFollowsTheFieldType)
{
    DataSet *t = m_table.get();
    struct Case { const char *field, *op, *value, *dialect, *cond; } cases[] = {
        {"Name", "=", "Mül*", "", "[Name] like 'Mül%' "},
        {"Name", "=", "O'Brien", "", "[Name] = 'O''Brien' "},
        {"Name", "=", "a?c", "", "[Name] like 'a_c' "},
        {"Name", "<", "M*", "", "[Name] < 'M*' "},
        {"Amount", "=", "12a", "", ""},
        {"Amount", ">", "12", "", "[Amount] > 12 "},
        {"Amount", ">", "1*2", "", "[Amount] > 12 "},
        {"Amount", "<", "1.5e1", "", "[Amount] < 1.5e1 "},
        {"Amount", "=", "inf", "", ""},
        {"Amount", "=", "nan", "", ""},
        {"City", "<>", "NULL", "Acc", "[City] is not NULL "},
        {"City", "=", "null", "", "[City] = null "},
        {"Born", "=", "kein Datum", "", ""},
        {"Born", "=", "3.1.1900", "", ""},
        {"Born", "=", "24.12.2012", "", "[Born] = '24.12.2012' "},
        {"Born", ">=", "24.12.2012 14:30", "", "[Born] >= '24.12.2012 14:30:00' "},
        {"Born", "=", "24.12.2012", "Acc", "[Born] = #2012-12-24# "},
        {"Nope", "=", "x", "", ""},
        {"Name", "", "x", "", ""},
        {"Name", "=", "", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MakeFilterCond(t, QString::fromUtf8(c.field), QString::fromUtf8(c.op),
                                 QString::fromUtf8(c.value), QString::fromUtf8(c.dialect)),
                  QString::fromUtf8(c.cond))
            << c.field << " " << c.op << " " << c.value;
    }
    EXPECT_EQ(MakeFilterCond(t, QStringLiteral("Active"), QStringLiteral("="), QStringLiteral("ja")),
              memory() ? QStringLiteral("[Active] = -1 ") : QStringLiteral("[Active] = true "));
    EXPECT_EQ(MakeFilterCond(t, QStringLiteral("Active"), QStringLiteral("="), QStringLiteral("nein")),
              memory() ? QStringLiteral("[Active] = 0 ") : QStringLiteral("[Active] = false "));

    // Every condition made here is one the dataset accepts.
    for (const char *value : {"Mül*", "O'Brien", "24.12.2012"}) {
        const QString field = QString::fromUtf8(value).contains(u'.') ? QStringLiteral("Born")
                                                                      : QStringLiteral("Name");
        m_table->setFilterText(MakeFilterCond(t, field, QStringLiteral("="), QString::fromUtf8(value)));
        EXPECT_NO_THROW(m_table->setFiltered(true)) << value;
        m_table->setFiltered(false);
    }
    // A number with an exponent is one the dataset compares as such.
    m_table->setFilterText(MakeFilterCond(t, QStringLiteral("Amount"), QStringLiteral("<"), QStringLiteral("1e1")));
    m_table->setFiltered(true);
    EXPECT_EQ(m_table->recordCount(), 3);
    m_table->setFiltered(false);
}

TEST_P(FilterConditionsTest, AddFilterCondPutsTheConditionInFront)
{
    m_table->setFilterText(QStringLiteral("[Amount] > 1"));
    m_table->setFiltered(true);
    const QString a = QStringLiteral("[Name] like 'm%' ");
    EXPECT_TRUE(AddFilterCond(m_table.get(), a));
    EXPECT_EQ(m_table->filterText(), QStringLiteral("[Name] like 'm%'  and ([Amount] > 1)"));
    EXPECT_EQ(names(*m_table), QStringList{QStringLiteral("MEIER")});
    EXPECT_TRUE(AddFilterCond(m_table.get(), a));
    EXPECT_EQ(m_table->filterText(), QStringLiteral("[Name] like 'm%'  and ([Amount] > 1)"));

    m_table->setFiltered(false);
    EXPECT_TRUE(AddFilterCond(m_table.get(), a));
    EXPECT_EQ(m_table->filterText(), a);
    EXPECT_EQ(m_table->recordCount(), 2);
    EXPECT_TRUE(AddFilterCond(m_table.get(), QString()));
}

TEST_P(FilterConditionsTest, AnOrFilterIsBracketedBeforeAndJoinsIt)
{
    // Amounts 3, 12.5, 0 and 7: "> 10 or < 5" holds Bauer, Huber and Meierhans.
    struct Case { const char *filter, *cond, *field, *input, *expected; QStringList names; } cases[] = {
        {"([Amount] > 10) or ([Amount] < 5)", "[Name] like 'm%' ", nullptr, nullptr,
         "[Name] like 'm%'  and (([Amount] > 10) or ([Amount] < 5))", {QStringLiteral("Meierhans")}},
        {"[Amount] > 10 or [Amount] < 5", "[Name] like 'm%' ", nullptr, nullptr,
         "[Name] like 'm%'  and ([Amount] > 10 or [Amount] < 5)", {QStringLiteral("Meierhans")}},
        {"[Amount] > 5", "[Name] = 'Bauer' or [Name] = 'Huber'", nullptr, nullptr,
         "([Name] = 'Bauer' or [Name] = 'Huber') and ([Amount] > 5)", {QStringLiteral("Huber")}},
        {"([Amount] > 10 or [Amount] < 5)", "[Name] like 'm%' ", nullptr, nullptr,
         "[Name] like 'm%'  and ([Amount] > 10 or [Amount] < 5)", {QStringLiteral("Meierhans")}},
        {"[Name] = 'x, or' or [Amount] < 5", nullptr, "Name", "+Mei",
         "([Name] = 'x, or' or [Amount] < 5) and [Name] like 'Mei%'", {QStringLiteral("Meierhans")}},
        {"([Amount] > 10) or ([Amount] < 5)", nullptr, "Name", "+Mei",
         "(([Amount] > 10) or ([Amount] < 5)) and [Name] like 'Mei%'", {QStringLiteral("Meierhans")}},
        {"[Name] = 'or' and ([Amount] > 10 or [Amount] < 5)", nullptr, "Amount", "+<1",
         "[Name] = 'or' and ([Amount] > 10 or [Amount] < 5) and [Amount] < 1", {}},
    };
    for (const auto &c : cases) {
        m_table->setFilterText(QString::fromUtf8(c.filter));
        m_table->setFiltered(true);
        if (c.cond)
            EXPECT_TRUE(AddFilterCond(m_table.get(), QString::fromUtf8(c.cond))) << c.filter;
        else
            EXPECT_TRUE(DBFieldFilter(m_table.get(), QString::fromUtf8(c.field), QString::fromUtf8(c.input)))
                << c.filter;
        EXPECT_EQ(m_table->filterText(), QString::fromUtf8(c.expected)) << c.filter;
        EXPECT_EQ(names(*m_table), c.names) << c.filter;
    }
}

TEST_P(FilterConditionsTest, DBFieldFilterReadsTypedComparisons)
{
    DataSet *t = m_table.get();
    struct Step { const char *field, *input; bool result; const char *filter; int count; } steps[] = {
        {"Name", "Mei", true, "[Name] like 'Mei%'", 2},
        {"Amount", "+>5", true, "[Name] like 'Mei%' and [Amount] > 5", 1},
        {"Born", "<>null", true, "[Born] <> null", 3},
        {"Name", "", true, "[Born] <> null", 4},
        {"Name", "O'Brien", true, "[Name] like 'O''Brien%'", 0},
        {"Amount", ">=3", true, "[Amount] >= 3", 3},
        {"Amount", "abc", false, "[Amount] >= 3", 3},
        {"Name", "*", true, "[Amount] >= 3", 4},
        {"Nope", "x", false, "[Amount] >= 3", 4},
    };
    for (const auto &s : steps) {
        EXPECT_EQ(DBFieldFilter(t, QString::fromUtf8(s.field), QString::fromUtf8(s.input)), s.result)
            << s.input;
        EXPECT_EQ(t->filterText(), QString::fromUtf8(s.filter)) << s.input;
        EXPECT_EQ(t->recordCount(), s.count) << s.input;
    }
    EXPECT_FALSE(t->isFiltered());
}

TEST_P(FilterConditionsTest, DBFieldFilterAsksForTheComparison)
{
    ScriptedInteraction user;
    user.inputAnswers.enqueue(QStringLiteral("Hub"));
    EXPECT_TRUE(DBFieldFilter(m_table.get(), QStringLiteral("Name"), QStringLiteral("?")));
    EXPECT_EQ(m_table->filterText(), QStringLiteral("[Name] like 'Hub%'"));
    ASSERT_EQ(user.inputPrompts.size(), 1);
    EXPECT_TRUE(user.inputPrompts[0].startsWith(QStringLiteral("Feld: Name\n= , < , > , <= , >= , <>")));
    EXPECT_FALSE(DBFieldFilter(m_table.get(), QStringLiteral("Name"), QStringLiteral("?")));
    EXPECT_EQ(m_table->filterText(), QStringLiteral("[Name] like 'Hub%'"));
}

TEST_P(FilterConditionsTest, DBFindTextMovesToTheMatchingRecord)
{
    DataSet *t = m_table.get();
    EXPECT_TRUE(DBFindText(t, QStringLiteral("meier")));
    EXPECT_EQ(t->recNo(), 3);
    EXPECT_TRUE(DBFindText(t, QStringLiteral("meier"), 1));
    EXPECT_EQ(t->recNo(), 4);
    EXPECT_TRUE(DBFindText(t, QStringLiteral("\"Meier\""), 0, true));
    EXPECT_EQ(t->recNo(), 4);

    EXPECT_FALSE(DBFindText(t, QStringLiteral("bern"), 1));
    EXPECT_EQ(t->recNo(), 4) << "forward from the last record stays there";
    EXPECT_TRUE(DBFindText(t, QStringLiteral("bern"), -1));
    EXPECT_EQ(t->recNo(), 1);

    EXPECT_TRUE(DBFindText(t, QStringLiteral("City=zürich")));
    EXPECT_EQ(t->recNo(), 3);
    EXPECT_FALSE(DBFindText(t, QStringLiteral("City=huber")));
    EXPECT_EQ(t->recNo(), 3);
    EXPECT_TRUE(DBFindText(t, QStringLiteral("*=12,5")));
    EXPECT_EQ(t->recNo(), 2);
    EXPECT_FALSE(DBFindText(t, QString()));
}

// Words SQLite's own LIKE may look for (ASCII) and words only ours finds
// (umlauts, letters beyond ASCII that fold to ASCII, "_"), found where a
// MemTable's scan finds them.
TEST(DBFindTextAlike, TheDatabaseFindsWhatTheScanFinds)
{
    const QList<TestRow> rows = {
        {QStringLiteral("\u212Aatze"), QStringLiteral("Bern"), 0, QString(), false},
        {QStringLiteral("Müller"), QStringLiteral("Zürich"), 0, QString(), false},
        {QStringLiteral("Gro\u017F"), QStringLiteral("ZAUBERWORT"), 0, QString(), false},
        {QStringLiteral("Katze"), QStringLiteral("Basel"), 0, QString(), false},
        {QStringLiteral("a_b"), QStringLiteral("Groß"), 0, QString(), false},
        {QStringLiteral("axb"), QStringLiteral("MÜLLER"), 0, QString(), false},
    };
    const QStringList words = {QStringLiteral("katze"), QStringLiteral("zauberwort"), QStringLiteral("müller"),
                               QStringLiteral("GROSS"), QStringLiteral("groß"), QStringLiteral("a_b"),
                               QStringLiteral("x"), QStringLiteral("niemand"), QStringLiteral("ürich")};
    const std::unique_ptr<Backend> scanned = makeBackend(QStringLiteral("MemTable"));
    const std::unique_ptr<DataSet> reference = scanned->create(rows);
    const std::unique_ptr<Backend> stored = makeBackend(QStringLiteral("SQLite"), QStringLiteral("FindAlike"));
    const std::unique_ptr<DataSet> table = stored->create(rows);
    for (const QString &word : words) {
        for (const int direction : {0, 1}) {
            reference->first();
            table->first();
            const bool expected = DBFindText(reference.get(), word, direction);
            EXPECT_EQ(DBFindText(table.get(), word, direction), expected) << word.toStdString();
            EXPECT_EQ(table->recNo(), reference->recNo()) << word.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FilterConditionsTest, ::testing::ValuesIn(backendNames()),
                         [](const auto &info) { return info.param.toStdString(); });

class FilterKindsTest : public ::testing::TestWithParam<QString>
{
};

TEST_P(FilterKindsTest, SameRecordsOnEveryKind)
{
    const std::unique_ptr<Backend> backend = makeBackend(GetParam(), QStringLiteral("FilterKinds"));
    const std::unique_ptr<DataSet> table = backend->create(sampleRows());
    struct Case { const char *filter; QStringList names; } cases[] = {
        {"[City] = 'ZÜRICH'", {QStringLiteral("Müller"), QStringLiteral("meier")}},
        {"[Name] like 'ö%' or [Name] like '%BI'", {QStringLiteral("Özdemir"), QStringLiteral("Äbi")}},
        {"[Amount] >= 3 and not [Active] = true", {QStringLiteral("Bauer")}},
        {"[Born] is null", {QStringLiteral("Bauer")}},
        {"[Born] > '31.12.1990'", {QStringLiteral("meier"), QStringLiteral("Äbi")}},
        {"[Born] < #1980-01-01#", {QStringLiteral("Müller")}},
        {"[Amount] < 0 or [City] like 'b_s%'", {QStringLiteral("Özdemir"), QStringLiteral("Äbi")}},
        {"[Name] = 'x'' or ''1''=''1'", {}},
    };
    for (const auto &c : cases) {
        table->setFilterText(QString::fromUtf8(c.filter));
        table->setFiltered(true);
        EXPECT_EQ(names(*table), c.names) << c.filter;
        table->setFiltered(false);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FilterKindsTest, ::testing::ValuesIn(backendNames()),
                         [](const auto &info) { return info.param.toStdString(); });
