#include "backends.h"
#include "scriptedinteraction.h"
#include "scriptedtool.h"

#include "database/dataset/memtable.h"
#include "database/dbmod/filterconditions.h"
#include "database/engines/databaseerror.h"
#include "database_ui/search/searchfilter.h"
#include "database_ui/search/tdbsearchform.h"
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "foundation/widgets/dockform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Five addresses: Name, Firstname, Flag_Customer, Amount, Born.
std::unique_ptr<MemTable> addressTable(bool withRecords = true)
{
    auto table = std::make_unique<MemTable>();
    table->addFieldDef({QStringLiteral("Id"), FieldType::AutoInc});
    table->addFieldDef({QStringLiteral("Name"), FieldType::String, 30});
    table->addFieldDef({QStringLiteral("Firstname"), FieldType::String, 30});
    table->addFieldDef({QStringLiteral("Flag_Customer"), FieldType::Integer});
    table->addFieldDef({QStringLiteral("Amount"), FieldType::Float});
    table->addFieldDef({QStringLiteral("Born"), FieldType::Date});
    table->addFieldDef({QStringLiteral("Picture"), FieldType::Graphic});
    table->createDataSet();
    const QList<QVector<QVariant>> records = {
        {QVariant(), QStringLiteral("Habicht"), QStringLiteral("Anna"), 1, 10.0, QDate(1970, 3, 5), QVariant()},
        {QVariant(), QStringLiteral("Meier"), QStringLiteral("Babcock"), 0, 2.5, QVariant(), QVariant()},
        {QVariant(), QStringLiteral("Arnic"), QStringLiteral("Jo"), 1, 7.0, QDate(1985, 1, 2), QVariant()},
        {QVariant(), QStringLiteral("Abcde"), QStringLiteral("Eva"), 0, 1.0, QVariant(), QVariant()},
        {QVariant(), QStringLiteral("Müller"), QStringLiteral("Uwe"), 1, 3.0, QVariant(), QVariant()},
    };
    if (withRecords) {
        for (const QVector<QVariant> &record : records)
            table->addRecord(record, true);
    }
    table->first();
    return table;
}

class SearchFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toLocal8Bit());
        m_oldData = DataFolder();
        SetDataFolder(m_dir.path() + u'/');
        form.resize(900, 500);
        form.setDb(table.get(), QString());
        form.SearFields = QStringLiteral("Name,Firstname");
    }
    void TearDown() override
    {
        SetDataFolder(m_oldData);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    template<typename T = QComboBox>
    T *control(const char *name) const
    {
        T *found = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    void search(const QString &text)
    {
        control("eSearch")->setEditText(text);
        control<QToolButton>("btFilter")->click();
    }
    QString cond(const char *field, const char *op, const QString &value) const
    {
        return MakeFilterCond(table.get(), QString::fromLatin1(field), QString::fromLatin1(op), value);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QString m_oldData;
    ScriptedInteraction answers;
    ScriptedTool tool;
    std::unique_ptr<MemTable> table = addressTable();
    TdbSearchForm form;
};

QStringList actions;

void recordAct(TdbSearchForm *, const QString &action)
{
    actions.append(action);
}

} // namespace

TEST(SearchFilterTest, OnlyTextsWithoutWildcardsAreFramed)
{
    const QList<std::pair<const char *, const char *>> cases = {
        {"abc", "*abc*"}, {"a*c", "a*c"}, {"a?c", "a?c"}, {"a%c", "a%c"}, {"a_c", "a_c"}, {"*", "*"}, {"", "**"},
    };
    for (const auto &[text, framed] : cases)
        EXPECT_EQ(FramedSearchText(QString::fromUtf8(text)), QString::fromUtf8(framed)) << text;
}

TEST(SearchFilterTest, RowsJoinWithoutDanglingWords)
{
    const QStringList joins = {QString(), QStringLiteral("or"), QStringLiteral("and")};
    struct Case
    {
        QStringList conditions;
        const char *filter;
    };
    const QList<Case> cases = {
        {{QStringLiteral("a"), QString(), QStringLiteral("c")}, "a and c"},
        {{QString(), QStringLiteral("b"), QStringLiteral("c")}, "b and c"},
        {{QStringLiteral("a"), QStringLiteral("b"), QString()}, "a or b"},
        {{QString(), QString(), QStringLiteral("c")}, "c"},
        {{QString(), QString(), QString()}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JoinedRows(c.conditions, joins), QString::fromLatin1(c.filter)) << c.conditions.join(u'|').toStdString();
}

TEST(SearchFilterTest, AQuickFilterWithOrIsBracketedBeforeTheConditions)
{
    EXPECT_EQ(WithQuickFilter(QStringLiteral("A=1"), QStringLiteral("x")), QStringLiteral("A=1 and (x)"));
    EXPECT_EQ(WithQuickFilter(QStringLiteral("A=1 or B=2"), QStringLiteral("x")), QStringLiteral("(A=1 or B=2) and (x)"));
    EXPECT_EQ(WithQuickFilter(QStringLiteral("A=1 or B=2"), QString()), QStringLiteral("A=1 or B=2"));
    EXPECT_EQ(WithQuickFilter(QString(), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(QuickFilterValue({QStringLiteral("aktiv=Active=1")}, QStringLiteral("aktiv")), QStringLiteral("Active=1"));
    EXPECT_EQ(QuickFilterValue({QStringLiteral("aktiv=Active=1")}, QString()), QString());
}

TEST_F(SearchFormTest, ASearchTextIsFramedOverEveryFieldAndJoinedWithOr)
{
    search(QStringLiteral("abc"));
    const QString expected = QString(cond("Name", "=", QStringLiteral("*abc*")) + QStringLiteral(" or ")
                                     + cond("Firstname", "=", QStringLiteral("*abc*")))
                                 .replace(u'*', u'%');
    EXPECT_EQ(form.Filter, expected);
    EXPECT_TRUE(form.Filter.contains(QStringLiteral("[Name] like '%abc%'"))) << form.Filter.toStdString();
    EXPECT_TRUE(table->isFiltered());
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Meier"), QStringLiteral("Abcde")}));

    search(QStringLiteral("a*c"));
    EXPECT_TRUE(form.Filter.startsWith(QStringLiteral("[Name] like 'a%c' "))) << form.Filter.toStdString();
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Arnic")}));
    EXPECT_EQ(control<QLabel>("lFilter")->text(), cond("Name", "=", QStringLiteral("a*c")) + QStringLiteral(" or ")
                                                      + cond("Firstname", "=", QStringLiteral("a*c")));
}

TEST_F(SearchFormTest, SearchFieldsTakeAnyListSeparator)
{
    form.SearFields = QStringLiteral("Name;Firstname");
    search(QStringLiteral("abc"));
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Meier"), QStringLiteral("Abcde")}));
}

TEST_F(SearchFormTest, AQuickFilterAloneAndWithASearchText)
{
    form.QFilterAdd(QStringLiteral("Kunden"), QStringLiteral("Flag_Customer=1"));
    QComboBox *quick = control("sQFilter");
    EXPECT_EQ(quick->currentText(), QString());
    quick->setCurrentIndex(0);
    emit quick->activated(0);
    EXPECT_EQ(form.Filter, QStringLiteral("Flag_Customer=1"));
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Habicht"), QStringLiteral("Arnic"), QStringLiteral("Müller")}));

    search(QStringLiteral("ni"));
    const QString conditions = cond("Name", "=", QStringLiteral("%ni%")) + QStringLiteral(" or ")
                               + cond("Firstname", "=", QStringLiteral("%ni%"));
    EXPECT_EQ(form.Filter, QStringLiteral("Flag_Customer=1 and (") + conditions + u')');
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Arnic")}));
}

TEST_F(SearchFormTest, ExtendedRowsOneAndThree)
{
    control<QToolButton>("btShowFilterExt")->click();
    EXPECT_TRUE(form.isShown(QStringLiteral("pSearchExt")));
    // Text, number and date fields are offered, the picture is not.
    EXPECT_EQ(control("eField3")->count(), 6);
    EXPECT_EQ(control("eField1")->findText(QStringLiteral("Picture")), -1);
    control("eField1")->setCurrentText(QStringLiteral("Amount"));
    control("eComp1")->setCurrentText(QStringLiteral(">"));
    control("eVal1")->setEditText(QStringLiteral("5"));
    control("eField3")->setCurrentText(QStringLiteral("Name"));
    control("eVal3")->setEditText(QStringLiteral("M*"));
    for (const char *join : {"or", "and"}) {
        control("eAndOr3")->setCurrentText(QString::fromLatin1(join));
        control<QPushButton>("btFilterExt")->click();
        EXPECT_EQ(form.Filter, cond("Amount", ">", QStringLiteral("5")) + u' ' + QString::fromLatin1(join) + u' '
                                   + cond("Name", "=", QStringLiteral("M%")));
    }
    EXPECT_EQ(names(*table), QStringList());
    control("eAndOr3")->setCurrentText(QStringLiteral("or"));
    control<QPushButton>("btFilterExt")->click();
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Habicht"), QStringLiteral("Meier"), QStringLiteral("Arnic"),
                                            QStringLiteral("Müller")}));
    EXPECT_EQ(control("eVal1")->itemText(0), QStringLiteral("5"));

    // Binding another dataset closes the panel.
    form.setDb(table.get(), QString());
    EXPECT_FALSE(form.isShown(QStringLiteral("pSearchExt")));
    EXPECT_FALSE(control<QToolButton>("btShowFilterExt")->isChecked());
}

TEST_F(SearchFormTest, LocalSearchContinuesAndStartsAgainAfterAChangedText)
{
    control("eSearch")->setEditText(QStringLiteral("bc"));
    control<QToolButton>("btSearch")->click();
    EXPECT_EQ(table->recNo(), 2);   // Babcock
    control<QToolButton>("btSearch")->click();
    EXPECT_EQ(table->recNo(), 4);   // Abcde
    control("eSearch")->setEditText(QStringLiteral("Habicht"));
    control<QToolButton>("btSearch")->click();
    EXPECT_EQ(table->recNo(), 1);
    EXPECT_EQ(form.SearchStr, QStringLiteral("Habicht"));
    EXPECT_TRUE(answers.messages.isEmpty());

    control("eSearch")->setEditText(QStringLiteral("Zzz\"/n"));
    control<QToolButton>("btSearch")->click();
    EXPECT_EQ(answers.lastText(), QStringLiteral("Nicht gefunden \"Zzz\"/n\""));
    EXPECT_EQ(table->recNo(), 1);
    EXPECT_EQ(control("eSearch")->itemText(0), QStringLiteral("Zzz\"/n"));
}

TEST_F(SearchFormTest, EnterSearchesLocallyWhenItCanElseFilters)
{
    form.show();
    QComboBox *text = control("eSearch");
    text->setEditText(QStringLiteral("Arnic"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(table->recNo(), 3);
    EXPECT_FALSE(table->isFiltered());
    form.setFunc(QStringLiteral("sql"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Arnic")}));
}

TEST_F(SearchFormTest, FunctionStringsSwitchTheFormAndHandTheRestToTheNavigator)
{
    form.setFunc(QStringLiteral("sql"));
    EXPECT_FALSE(form.isShown(QStringLiteral("btSearch")));
    EXPECT_FALSE(form.isShown(QStringLiteral("btFilterDel")));
    form.setFunc(QStringLiteral("loc,navi,w,fil,ins,del,Sort"));
    for (const char *shown : {"btSearch", "btFilter", "btFilterDel", "btShowFilterExt", "btClose", "ToolBar"})
        EXPECT_TRUE(form.isShown(QString::fromLatin1(shown))) << shown;
    for (const char *hidden : {"btSort", "btOk", "btCancel", "btExec"})
        EXPECT_FALSE(form.isShown(QString::fromLatin1(hidden))) << hidden;
    const TDBNavi &navi = *form.DBFrame()->DBNavi();
    for (const char *shown : {"btFirst", "btNext", "btSort", "btPost", "btCancel", "mnImport"})
        EXPECT_TRUE(navi.isShown(QString::fromLatin1(shown))) << shown;
    for (const char *hidden : {"btFilter", "btFilterDel", "btInsert", "btDelete"})
        EXPECT_FALSE(navi.isShown(QString::fromLatin1(hidden))) << hidden;

    form.setFunc(QStringLiteral("-clo"));
    EXPECT_FALSE(form.isShown(QStringLiteral("btClose")));
    form.setFunc(QStringLiteral("OK,Cancel,+exec,fil,too"));
    for (const char *shown : {"btOk", "btCancel", "btExec"})
        EXPECT_TRUE(form.isShown(QString::fromLatin1(shown))) << shown;
    for (const char *hidden : {"btFilter", "btFilterExt", "ToolBar"})
        EXPECT_FALSE(form.isShown(QString::fromLatin1(hidden))) << hidden;
}

TEST_F(SearchFormTest, InitResetsTheFormAndShowingWithoutADatasetAsksForIt)
{
    form.Name = QStringLiteral("Addr");
    form.QFilterAdd(QStringLiteral("Kunden"), QStringLiteral("Flag_Customer=1"));
    form.Init(QStringLiteral("loc"));
    EXPECT_TRUE(form.Name.isEmpty());
    EXPECT_TRUE(form.QFilter.isEmpty());
    EXPECT_EQ(control("sQFilter")->count(), 0);
    EXPECT_EQ(form.dataSet(), nullptr);
    EXPECT_FALSE(form.DBFrame()->DBNavi()->isShown(QStringLiteral("btFilter")));
    EXPECT_FALSE(form.DBFrame()->DBNavi()->isShown(QStringLiteral("btInsert")));

    actions.clear();
    form.act = recordAct;
    form.show();
    form.close();
    EXPECT_EQ(actions, (QStringList{QStringLiteral("dbini"), QStringLiteral("show"), QStringLiteral("close")}));
    EXPECT_EQ(control("sQFilter")->width(), 1);
}

TEST_F(SearchFormTest, HistoryAndColumnLayoutAreKeptUnderTheirName)
{
    form.Name = QStringLiteral("Addr");
    form.show();
    search(QStringLiteral("Anna"));
    search(QStringLiteral("Uwe"));
    form.DBFrame()->setFields(QStringLiteral("Firstname:90,Name:120"));
    form.close();
    EXPECT_EQ(ReadIniValue(QString(), QStringLiteral("Sear_Addr")), QStringLiteral("Uwe,Anna"));

    TdbSearchForm other;
    other.setDb(table.get(), QString());
    other.Name = QStringLiteral("Addr");
    other.show();
    QComboBox *history = other.findChild<QComboBox *>(QStringLiteral("eSearch"));
    EXPECT_EQ(history->count(), 2);
    EXPECT_EQ(history->itemText(0), QStringLiteral("Uwe"));
    EXPECT_EQ(other.DBFrame()->DBGrid()->shownFields().mid(0, 2), (QStringList{QStringLiteral("Firstname"), QStringLiteral("Name")}));
    EXPECT_EQ(other.DBFrame()->columnSpec().section(u',', 0, 1), QStringLiteral("Firstname:90,Name:120"));
    other.close();
}

TEST_F(SearchFormTest, TheChooserTakesARecordOnlyFromARecordList)
{
    struct Case
    {
        bool records;
        const char *button;
        bool taken;
        const char *res;
    };
    const QList<Case> cases = {
        {true, "btOk", true, "ok"},
        {false, "btOk", false, ""},
        {true, "btCancel", false, "cancel"},
        {true, "btClose", false, ""},
    };
    for (const Case &c : cases) {
        std::unique_ptr<MemTable> chosen = addressTable(c.records);
        form.setDb(chosen.get(), QString());
        form.setFunc(QStringLiteral("OK,Cancel"));
        actions.clear();
        form.act = recordAct;
        QTimer::singleShot(0, &form, [&] { form.findChild<QToolButton *>(QString::fromLatin1(c.button))->click(); });
        EXPECT_EQ(form.exec(), c.taken) << c.button;
        EXPECT_EQ(form.res, QString::fromLatin1(c.res)) << c.button;
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(actions.contains(QStringLiteral("ok")), c.taken) << c.button;
        EXPECT_EQ(actions.contains(QStringLiteral("cancel")), QLatin1String(c.res) == QLatin1String("cancel")) << c.button;
        form.setDb(table.get(), QString());
    }
}

TEST_F(SearchFormTest, ADockedFormUndocksForTheChooserAndBindsOnShow)
{
    QWidget page;
    page.resize(900, 600);
    page.show();
    form.setFunc(QStringLiteral("OK"));
    actions.clear();
    form.act = recordAct;
    DockForm(&form, &page);
    EXPECT_TRUE(IsDocked(&form));
    EXPECT_EQ(form.DBFrame()->dataSet(), table.get());
    // Hidden and shown again with its page, the form stays open.
    page.hide();
    page.show();
    EXPECT_EQ(actions, QStringList{QStringLiteral("show")});
    QTimer::singleShot(0, &form, [&] { form.findChild<QToolButton *>(QStringLiteral("btOk"))->click(); });
    EXPECT_TRUE(form.exec());
    EXPECT_FALSE(IsDocked(&form));
    EXPECT_TRUE(form.isWindow());
}

TEST_F(SearchFormTest, BadInputFindsNothingOrShowsAMessageAndKeepsThePreviousFilter)
{
    search(QStringLiteral("Meier"));
    ASSERT_EQ(names(*table), (QStringList{QStringLiteral("Meier")}));
    const QList<QString> texts = {
        QStringLiteral("*"), QStringLiteral("%"), QStringLiteral("'"), QStringLiteral("\"x\""), QStringLiteral("a'b\"c"),
        QStringLiteral("[Name]"), QStringLiteral("a] or [Name"), QStringLiteral("(x))"), QStringLiteral("') or 1=1 or ('"),
        QString(10000, u'x'),
    };
    for (const QString &text : texts) {
        search(text);
        const QStringList found = names(*table);
        if (text == u"*" || text == u"%")
            EXPECT_EQ(found.size(), 5);
        else
            EXPECT_TRUE(found.isEmpty()) << text.left(20).toStdString();
    }
    // Texts no number or date field can hold build no condition there.
    form.SearFields = QStringLiteral("Amount,Born");
    for (const QString &text : {QStringLiteral("abc"), QStringLiteral("1e999"), QStringLiteral("31.02.x")}) {
        search(text);
        EXPECT_EQ(form.Filter, QString());
        EXPECT_FALSE(table->isFiltered());
    }
    EXPECT_TRUE(answers.messages.isEmpty());
    form.SearFields = QStringLiteral("Name,Firstname");
    search(QStringLiteral("Meier"));
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Meier")}));
}

TEST_F(SearchFormTest, ARefusedFilterLeavesTheOneBefore)
{
    search(QStringLiteral("Meier"));
    const QString before = table->filterText();
    form.QFilterAdd(QStringLiteral("kaputt"), QStringLiteral("Nofield = 1 and ("));
    control("sQFilter")->setCurrentIndex(0);
    EXPECT_THROW(form.btFilterClick(), DatabaseError);
    EXPECT_EQ(table->filterText(), before);
    EXPECT_TRUE(table->isFiltered());
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Meier")}));
}

TEST_F(SearchFormTest, FilterOffKeepsTheFilterText)
{
    search(QStringLiteral("Meier"));
    control<QToolButton>("btFilterDel")->click();
    EXPECT_FALSE(table->isFiltered());
    EXPECT_EQ(table->filterText(), form.Filter);
    EXPECT_EQ(names(*table).size(), 5);
}

class SearchFormEngineTest : public ::testing::TestWithParam<QString>
{
};

TEST_P(SearchFormEngineTest, TheSameFiltersGiveTheSameRecordsOnEveryEngine)
{
    std::unique_ptr<Backend> backend = makeBackend(GetParam(), QStringLiteral("PersonSearch"));
    ASSERT_TRUE(backend);
    std::unique_ptr<DataSet> table = backend->create(sampleRows());
    ScriptedInteraction answers;
    TdbSearchForm form;
    form.setDb(table.get(), QString());
    form.SearFields = QStringLiteral("Name,City");
    if (GetParam() != QLatin1String("MemTable"))
        form.SQLDialect = GetParam() == QLatin1String("SQLite") ? QStringLiteral("Acc") : QStringLiteral("MySQL");
    form.QFilterAdd(QStringLiteral("aktiv"), QStringLiteral("Active=1"));
    auto *text = form.findChild<QComboBox *>(QStringLiteral("eSearch"));
    auto *quick = form.findChild<QComboBox *>(QStringLiteral("sQFilter"));
    struct Case
    {
        const char *text;
        bool quick;
        QStringList names;
    };
    const QList<Case> cases = {
        {"ZÜR", false, {QStringLiteral("Müller"), QStringLiteral("meier")}},
        {"ü*", false, {}},
        {"*ü*", true, {QStringLiteral("Müller")}},
        {"b?", false, {}},
        {"b*", false, {QStringLiteral("Bauer"), QStringLiteral("Özdemir")}},
        {"", true, {QStringLiteral("Müller"), QStringLiteral("Özdemir"), QStringLiteral("Äbi")}},
        {"'", false, {}},
    };
    for (const Case &c : cases) {
        text->setEditText(QString::fromUtf8(c.text));
        quick->setCurrentIndex(c.quick ? 0 : -1);
        form.findChild<QToolButton *>(QStringLiteral("btFilter"))->click();
        EXPECT_EQ(names(*table), c.names) << c.text << ' ' << form.Filter.toStdString();
    }
    // Dates and numbers of the extended rows are written for the dialect.
    quick->setCurrentIndex(-1);
    form.findChild<QToolButton *>(QStringLiteral("btShowFilterExt"))->click();
    form.findChild<QComboBox *>(QStringLiteral("eField1"))->setCurrentText(QStringLiteral("Born"));
    form.findChild<QComboBox *>(QStringLiteral("eComp1"))->setCurrentText(QStringLiteral(">"));
    form.findChild<QComboBox *>(QStringLiteral("eVal1"))->setEditText(QStringLiteral("31.12.1984"));
    form.findChild<QComboBox *>(QStringLiteral("eField2"))->setCurrentText(QStringLiteral("Amount"));
    form.findChild<QComboBox *>(QStringLiteral("eComp2"))->setCurrentText(QStringLiteral("<"));
    form.findChild<QComboBox *>(QStringLiteral("eVal2"))->setEditText(QStringLiteral("0"));
    form.findChild<QPushButton *>(QStringLiteral("btFilterExt"))->click();
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Özdemir"), QStringLiteral("meier"), QStringLiteral("Äbi")}))
        << form.Filter.toStdString();
    EXPECT_TRUE(answers.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, SearchFormEngineTest, ::testing::ValuesIn(backendNames()),
                         [](const auto &info) { return info.param.toStdString(); });

// The dataset may go while the form lives on (its owner closed it during a
// dialog): the form forgets it, and its buttons do nothing rather than reach
// a freed object.
TEST_F(SearchFormTest, ADataSetGoneBehindTheFormsBackIsForgotten)
{
    form.show();
    table.reset();
    EXPECT_EQ(form.dataSet(), nullptr);
    search(QStringLiteral("Keller"));
    control<QToolButton>("btFilterDel")->click();
    EXPECT_TRUE(answers.messages.isEmpty());
    EXPECT_EQ(form.DBFrame()->DBGrid()->model()->rowCount(), 0);
}
