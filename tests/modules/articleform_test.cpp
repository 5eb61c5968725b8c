#include "moduledatabases.h"
#include "scriptedinteraction.h"
#include "scriptedtool.h"

#include "database/adolib/adolib.h"
#include "database/dbmod/dbcmd.h"
#include "database/office/dbx.h"
#include "database/schema/schemas.h"
#include "database_ui/navigator/tdbnavi.h"
#include "database_ui/search/tdbsearchform.h"
#include "database_ui/widgets/tdbedit.h"
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "modules/articleform.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

class ArticleFormTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        if (QLatin1String(GetParam()) == u"MariaDB")
            VELMORA_REQUIRE_SERVER();
        database = std::make_unique<ModuleDatabase>(QLatin1String(GetParam()), QStringLiteral("office.mdb"));
        if (!database->onServer())
            CreateJetDatabase(database->connection());
        library.DBCom = OfficeSchema();
        library.ADOOpen(&connection, database->connection());
        library.CreateAllTables(QStringLiteral("Company,Ini,Article"));
        form.AssignObj(&library);
        ASSERT_TRUE(form.OpenDB());
    }

    DataSet &table() { return form.table(); }
    void set(const char *field, const QVariant &value) { table().fieldByName(QLatin1String(field))->setValue(value); }
    QString postError()
    {
        try {
            DBCmd(&table(), QStringLiteral("post"), DBErrRaise);
        } catch (const DatabaseError &error) {
            return error.message();
        }
        return QString();
    }

    ScriptedInteraction answers;
    std::unique_ptr<ModuleDatabase> database;
    Connection connection;
    TADOLib library;
    TArticleForm form;
};

} // namespace

TEST_P(ArticleFormTest, TitleIsCheckedBeforeTheNumber)
{
    struct Case
    {
        const char *articleNo;
        const char *title;
        const char *error;
    };
    const Case cases[] = {
        {"", "", "Bezeichnung fehlt!"},
        {"A-1", "", "Bezeichnung fehlt!"},
        {"", "Schraube", "Artikel Nr. fehlt!"},
        {"A-1", "Schraube", ""},
    };
    for (const Case &c : cases) {
        if (table().state() == DataSet::State::Browse)
            table().append();
        set("ArticleNo", QLatin1String(c.articleNo));
        set("Title", QLatin1String(c.title));
        EXPECT_EQ(postError(), QString::fromUtf8(c.error)) << c.articleNo << "|" << c.title;
    }
    EXPECT_EQ(library.getRecCt(QStringLiteral("Article")), 1);
    // Nothing is filled in.
    EXPECT_TRUE(table().fieldByName(QStringLiteral("Sort"))->isNull());
}

TEST_P(ArticleFormTest, ADuplicateNumberIsRefusedByTheDatabase)
{
    for (int i = 0; i < 2; ++i) {
        table().append();
        set("ArticleNo", QStringLiteral("A-1"));
        set("Title", QStringLiteral("Mutter"));
        const QString error = postError();
        EXPECT_EQ(error.isEmpty(), i == 0) << qPrintable(error);
    }
    EXPECT_EQ(table().state(), DataSet::State::Insert);
    EXPECT_EQ(library.getRecCt(QStringLiteral("Article")), 1);
}

TEST_P(ArticleFormTest, ListButtonDocksAndUndocksAndKeepsTheBinding)
{
    form.show();
    QToolButton *list = form.toolButton(QStringLiteral("Liste"));
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_FALSE(form.listShown());
    QTest::mouseClick(list, Qt::LeftButton);
    EXPECT_TRUE(form.listShown());
    EXPECT_EQ(form.SearchForm()->parentWidget(), form.ListControl);
    QTest::mouseClick(list, Qt::LeftButton);
    EXPECT_FALSE(form.listShown());
    EXPECT_FALSE(form.ListControl->isAncestorOf(form.SearchForm()));
    EXPECT_EQ(form.searchNavigator()->dataSet(), &table());
    QTest::mouseClick(list, Qt::LeftButton);
    EXPECT_TRUE(form.listShown());
}

TEST_P(ArticleFormTest, TheListOptionDocksAtOnceAndHidesTheButton)
{
    form.Option = QStringLiteral("list");
    form.show();
    EXPECT_TRUE(form.listShown());
    EXPECT_FALSE(form.toolButton(QStringLiteral("Liste"))->isVisible());
    // Without an e-mail or change date the article has no buttons for them.
    EXPECT_EQ(form.findChild<QToolButton *>(QStringLiteral("btMail")), nullptr);
    EXPECT_EQ(form.findChild<QToolButton *>(QStringLiteral("btDateMut")), nullptr);
    // Its database belongs to the caller: closing it closes the table.
    connection.close();
    EXPECT_FALSE(table().isActive());
    EXPECT_FALSE(form.OpenDB());
}

// "Sortieren" in the list's bar, the order picked on the sort page.
TEST_P(ArticleFormTest, SortingTheListFollowsGermanOrder)
{
    const char *const titles[] = {"Brunner", "Zürcher", "Bauer", "bach", "Bärtschi", "Ärger", "Straße", "Strasser"};
    int number = 0;
    for (const char *title : titles) {
        table().append();
        set("ArticleNo", QStringLiteral("A-%1").arg(++number));
        set("Title", QString::fromUtf8(title));
        table().post();
    }
    ScriptedTool tool;
    tool.chosenSort = QStringLiteral("Title");
    form.Option = QStringLiteral("list");
    form.show();
    auto *sort = form.searchNavigator()->findChild<QToolButton *>(QStringLiteral("btSort"));
    ASSERT_NE(sort, nullptr);
    ASSERT_TRUE(sort->isVisible());
    QTest::mouseClick(sort, Qt::LeftButton);

    EXPECT_EQ(tool.calls, QStringList{QStringLiteral("sort:3")});
    ASSERT_FALSE(answers.messages.isEmpty());
    EXPECT_EQ(answers.lastText(), QStringLiteral("Title"));
    EXPECT_EQ(answers.messages.last().type, Interaction::DialogType::Information);
    QStringList order;
    for (table().first(); !table().eof(); table().next())
        order.append(table().fieldByName(QStringLiteral("Title"))->value().toString());
    // "ß" as "ss", "ä" as "ae": "Straße" before "Strasser", "Bärtschi" before "Bauer".
    EXPECT_EQ(order.join(u','), QStringLiteral("Ärger,bach,Bärtschi,Bauer,Brunner,Straße,Strasser,Zürcher"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ArticleFormTest, ::testing::ValuesIn(ModuleBackends));

TEST(ArticleFormWithoutDatabaseTest, ShowsNothingAndRaisesNothing)
{
    ScriptedInteraction answers;
    TArticleForm form;
    form.Option = QStringLiteral("list");
    form.show();
    EXPECT_FALSE(form.OpenDB());
    EXPECT_FALSE(form.CloseDB());
    EXPECT_FALSE(form.table().isActive());
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.lastText());
}

// "OfficeConnection" puts the office database on a server: its tables are
// made there from the schema, no local file appears, and the article list
// writes there.
TEST(OfficeConnectionTest, TheOfficeDatabaseGoesToTheServerOfTheSetting)
{
    VELMORA_REQUIRE_SERVER();
    ScriptedInteraction answers;
    QTemporaryDir data;
    SetDataFolder(data.path() + u'/');
    ModuleDatabase server(QStringLiteral("MariaDB"));
    WriteIniValue(QString(), QStringLiteral("OfficePath"), data.path() + QStringLiteral("/office"));
    WriteIniValue(QString(), QStringLiteral("OfficeConnection"), server.connection());

    TADOLib library;
    Tdbx dbx(library);
    ASSERT_TRUE(dbx.OpenDB()) << qPrintable(answers.lastText());
    EXPECT_FALSE(QFileInfo::exists(dbx.OfficeDatei));
    TArticleForm form;
    form.AssignObj(&library);
    ASSERT_TRUE(form.OpenDB());
    DBCmd(&form.table(), QStringLiteral("insert"), DBErrRaise);
    form.table().fieldByName(QStringLiteral("ArticleNo"))->setValue(QStringLiteral("A-1"));
    form.table().fieldByName(QStringLiteral("Title"))->setValue(QStringLiteral("Türschild"));
    DBCmd(&form.table(), QStringLiteral("post"), DBErrRaise);

    TADOLib reader;
    Connection other;
    reader.ADOOpen(&other, server.connection());
    EXPECT_EQ(reader.getRecCt(QStringLiteral("Article")), 1);
}

// A price is shown as an amount, with its two decimals.
TEST_P(ArticleFormTest, PricesShowTheirTwoDecimals)
{
    table().append();
    set("ArticleNo", QStringLiteral("A-7"));
    set("Title", QStringLiteral("Bürostuhl"));
    set("Price", 349.9);
    ASSERT_EQ(postError(), QString());
    const QString shown = QLocale().toString(349.9, 'f', 2);
    auto *price = form.findChild<TDBEdit *>(QStringLiteral("edPrice"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->text(), shown);
}
