#include "testtables.h"

#include "backends.h"
#include "scriptedinteraction.h"
#include "scriptedtool.h"

#include "database_ui/navigator/tdbnavi.h"
#include "foundation/widgets/wrapbar.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Every part of the navigator, in the order of its tables.
const QStringList &allParts()
{
    static const QStringList names = {
        QStringLiteral("lRec"), QStringLiteral("btTNav"), QStringLiteral("btFirst"), QStringLiteral("btPrior"),
        QStringLiteral("btNext"), QStringLiteral("btLast"), QStringLiteral("btSearch"), QStringLiteral("btFilter"),
        QStringLiteral("btFilterDel"), QStringLiteral("btSort"), QStringLiteral("btRefresh"), QStringLiteral("btTMut"),
        QStringLiteral("btInsert"), QStringLiteral("btUpdate"), QStringLiteral("btDelete"), QStringLiteral("btTool"),
        QStringLiteral("btCancel"), QStringLiteral("btPost"), QStringLiteral("btTFirst"), QStringLiteral("btPrint"),
        QStringLiteral("btCut"), QStringLiteral("btCopy"), QStringLiteral("btPaste"), QStringLiteral("btNew"),
        QStringLiteral("btOpen"), QStringLiteral("btSave"), QStringLiteral("btHelp"), QStringLiteral("btUp"),
        QStringLiteral("btDown"), QStringLiteral("btClose"), QStringLiteral("mnDuplicate"), QStringLiteral("mnSet"),
        QStringLiteral("mnChg"), QStringLiteral("mnDelAll"), QStringLiteral("mnSetBook"), QStringLiteral("mnGoBook"),
        QStringLiteral("mnExport"), QStringLiteral("mnExcel"), QStringLiteral("mnImport"), QStringLiteral("mnCopy"),
        QStringLiteral("mnCopyAll"), QStringLiteral("mnPaste"), QStringLiteral("mnBackup"), QStringLiteral("mnRestore"),
        QStringLiteral("mnPrint"), QStringLiteral("mnReorg"),
    };
    return names;
}

QStringList shownParts(const TDBNavi &navigator)
{
    QStringList shown;
    for (const QString &name : allParts()) {
        if (navigator.isShown(name))
            shown.append(name);
    }
    return shown;
}

QStringList split(const char *names)
{
    return QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts);
}

const QStringList &readSet()
{
    static const QStringList names =
        split("lRec btFirst btPrior btNext btLast btSearch btFilter btFilterDel btRefresh btTool "
              "mnSetBook mnGoBook mnExport mnExcel mnCopy mnCopyAll");
    return names;
}

QStringList with(QStringList names, const char *added, const char *removed = "")
{
    names += split(added);
    for (const QString &name : split(removed))
        names.removeAll(name);
    QStringList ordered;
    for (const QString &name : allParts()) {
        if (names.contains(name))
            ordered.append(name);
    }
    return ordered;
}

class NavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override { navigator.exec(table.get()); }

    QString name() const { return table->fieldByName(QStringLiteral("Name"))->displayText(); }
    // As the user does: a click on the record counter, an entry of the tools menu.
    static void clickCounter(TDBNavi &on) { on.findChild<QToolButton *>(QStringLiteral("lRec"))->click(); }
    static void choose(TDBNavi &on, const char *entry)
    {
        on.toolMenu()->findChild<QAction *>(QString::fromLatin1(entry))->trigger();
    }

    ScriptedInteraction answers;
    ScriptedTool tool;
    std::unique_ptr<MemTable> table = controlTable();
    TDBNavi navigator;
};

// What the hooks saw, for the plain function pointers.
QStringList &hookLog()
{
    static QStringList log;
    return log;
}

} // namespace

TEST(NavigatorFunctionsTest, FunctionStringsShowAndHideTheirParts)
{
    ScriptedInteraction answers;
    const QStringList writeSet = with(readSet(), "btInsert btDelete btCancel btPost mnDuplicate mnImport mnPaste");
    struct Case
    {
        const char *functions;
        QStringList shown;
    };
    const QList<Case> cases = {
        {"r", readSet()},
        {"ro", readSet()},
        {"w", writeSet},
        {"w-", with(readSet(), "btInsert btDelete btCancel btPost")},
        {"w+", with(writeSet, "mnDelAll mnSet mnChg")},
        {"w+,-del", with(writeSet, "mnSet mnChg", "btDelete")},
        {"r,nav", with(readSet(), "", "btFirst btPrior btNext btLast")},
        {"r,Nav", readSet()},
        {"r,navigation", with(readSet(), "", "btFirst btPrior btNext btLast")},
        {"r,-Nav", with(readSet(), "", "btFirst btPrior btNext btLast")},
        {"*,+nav", split("btFirst btPrior btNext btLast")},
        {"*,Up", split("btUp btDown")},
        {"*,Upd", split("btUpdate")},
        {"*,Down", split("btUp btDown")},
        {"*,Exp,cop", split("mnExport mnCopy mnCopyAll")},
        {"*,Cop", {}},
        {"r,exp", with(readSet(), "", "mnExport mnCopy mnCopyAll")},
        {"*,Delall", split("btDelete mnDelAll")},
        {"*,Post,Pos", split("btPost")},
        {"*,Tool,Tools", split("btTool")},
        {"*,Past,Imp,past", split("mnImport")},
        {"*,Prn,Exi", split("btClose mnPrint")},
        {"w,fil,ins,del,Sort", with(writeSet, "btSort", "btFilter btFilterDel btInsert btDelete")},
        {"*,Nothing,XYZ", {}},
    };
    for (const Case &c : cases) {
        TDBNavi navigator;
        navigator.setFunc(QString::fromLatin1(c.functions));
        EXPECT_EQ(shownParts(navigator), c.shown) << c.functions;
    }
}

TEST(NavigatorFunctionsTest, StartsWithTheTablesVisibility)
{
    ScriptedInteraction answers;
    TDBNavi navigator;
    EXPECT_EQ(shownParts(navigator),
              split("lRec btTNav btFirst btPrior btNext btLast btSearch btFilter btFilterDel btRefresh btTMut btInsert "
                    "btDelete btTool btCancel btPost mnDuplicate mnSetBook mnGoBook mnExport mnExcel mnImport mnCopy "
                    "mnCopyAll mnPaste"));
    const QToolButton *next = navigator.findChild<QToolButton *>(QStringLiteral("btNext"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->text(), QStringLiteral("Nächster Datensatz"));
    EXPECT_EQ(navigator.findChild<QToolButton *>(QStringLiteral("btSearch"))->toolTip(), QStringLiteral("Suchen"));
    // With or without an icon theme, the record commands carry icons.
    for (const char *name : {"btFirst", "btPrior", "btNext", "btLast", "btSearch", "btFilter", "btFilterDel",
                             "btRefresh", "btInsert", "btDelete", "btCancel", "btPost"})
        EXPECT_FALSE(navigator.findChild<QToolButton *>(QString::fromLatin1(name))->icon().isNull()) << name;

    auto *own = new QToolButton;
    own->setObjectName(QStringLiteral("btMine"));
    navigator.AddButton(own);
    navigator.setFunc(QStringLiteral("*"));
    const QList<QAction *> actions = navigator.toolBar()->actions();
    const auto ownAction = std::find_if(actions.begin(), actions.end(), [&](QAction *action) {
        return navigator.toolBar()->widgetForAction(action) == own;
    });
    ASSERT_NE(ownAction, actions.end());
    EXPECT_TRUE((*ownAction)->isVisible());
}

TEST(NavigatorFunctionsTest, ButtonsArePlacedBesideTheirLead)
{
    ScriptedInteraction answers;
    TDBNavi navigator;
    const auto order = [&] {
        QStringList names;
        for (QAction *action : navigator.toolBar()->actions()) {
            if (const QWidget *button = navigator.toolBar()->widgetForAction(action))
                names.append(button->objectName());
        }
        return names;
    };
    navigator.setButtonPos(QStringLiteral("Post"), QStringLiteral("btFirst"), 24);
    EXPECT_EQ(order().indexOf(QStringLiteral("btPost")), order().indexOf(QStringLiteral("btFirst")) + 1);
    EXPECT_TRUE(navigator.isShown(QStringLiteral("btPost")));
    navigator.setButtonPos(QStringLiteral("btClose"), QStringLiteral("Search"), 0);
    EXPECT_EQ(order().indexOf(QStringLiteral("btClose")), order().indexOf(QStringLiteral("btSearch")) - 1);
    EXPECT_FALSE(navigator.isShown(QStringLiteral("btClose")));
    navigator.setFunc(QStringLiteral("Exi"));
    EXPECT_TRUE(navigator.isShown(QStringLiteral("btClose")));
    navigator.setButtonPos(QStringLiteral("Nothing"), QStringLiteral("Search"), 0);
}

TEST_F(NavigatorTest, CommandWordsInEverySpelling)
{
    for (const char *spelling : {"btFirst", "first", "FIRST", "mnFirst"}) {
        table->last();
        navigator.execFunc(QString::fromLatin1(spelling));
        EXPECT_EQ(table->recNo(), 1) << spelling;
    }
    navigator.execFunc(QStringLiteral("btNext"));
    EXPECT_EQ(table->recNo(), 2);
    navigator.execFunc(QStringLiteral("close"));
    EXPECT_EQ(table->recNo(), 2);
}

TEST_F(NavigatorTest, HooksRunAroundTheCommands)
{
    hookLog().clear();
    navigator.myFunc = [](TDBNavi *, const QString &command) -> QString {
        hookLog().append(QStringLiteral("my ") + command);
        return command == QLatin1String("delete") ? QString() : command;
    };
    navigator.afterFunc = [](TDBNavi *, const QString &command) { hookLog().append(QStringLiteral("after ") + command); };
    navigator.execFunc(QStringLiteral("btDelete"));
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(hookLog(), QStringList{QStringLiteral("my delete")});

    hookLog().clear();
    answers.buttonAnswers.enqueue(Interaction::Yes);
    navigator.execFunc(QStringLiteral("@delete"));
    EXPECT_EQ(table->recordCount(), 2);
    EXPECT_EQ(hookLog(), QStringList{QStringLiteral("after delete")});

    hookLog().clear();
    tool.chosenSort = QStringLiteral("Name");
    navigator.execFunc(QStringLiteral("sort"));
    EXPECT_EQ(navigator.SortStr, QStringLiteral("Name"));
    EXPECT_EQ(hookLog(), (QStringList{QStringLiteral("my sort"), QStringLiteral("my sort:Name"),
                                      QStringLiteral("after sort")}));
}

TEST_F(NavigatorTest, DeleteAllAnsweredNoDeletesNothing)
{
    hookLog().clear();
    navigator.afterFunc = [](TDBNavi *, const QString &command) { hookLog().append(command); };
    answers.buttonAnswers.enqueue(Interaction::No);
    navigator.execFunc(QStringLiteral("mnDelAll"));
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(answers.lastText(), QStringLiteral("!!! Alle (gefilterte) Datensätze löschen? !!!"));
    EXPECT_TRUE(hookLog().isEmpty());
    answers.buttonAnswers.enqueue(Interaction::Yes);
    navigator.execFunc(QStringLiteral("delall"));
    EXPECT_EQ(table->recordCount(), 0);
    EXPECT_EQ(hookLog(), QStringList{QStringLiteral("delall")});
}

TEST_F(NavigatorTest, GoToPromptAnswers)
{
    struct Case
    {
        QString answer;
        int recNo;
    };
    const QList<Case> cases = {
        {QStringLiteral("0"), 2},   {QStringLiteral("3"), 3},   {QStringLiteral("99"), 3},
        {QStringLiteral("1x"), 1},  {QStringLiteral("abc"), 2}, {QString(), 2},
    };
    for (const Case &c : cases) {
        table->setRecNo(2);
        answers.inputAnswers.enqueue(c.answer);
        clickCounter(navigator);
        EXPECT_EQ(table->recNo(), c.recNo) << c.answer.toStdString();
    }
    EXPECT_EQ(answers.inputPrompts.value(0), QStringLiteral("Go to Record No:"));

    table->setRecNo(2);
    answers.inputAnswers.enqueue(QStringLiteral("s"));
    clickCounter(navigator);
    table->last();
    answers.inputAnswers.enqueue(QStringLiteral("p"));
    clickCounter(navigator);
    EXPECT_EQ(table->recNo(), 2);

    navigator.setFunc(QStringLiteral("nav"));
    answers.inputAnswers.enqueue(QStringLiteral("1"));
    clickCounter(navigator);
    EXPECT_EQ(table->recNo(), 2);
    EXPECT_EQ(answers.inputAnswers.size(), 1);
}

TEST_F(NavigatorTest, RecordCounterFollowsTheCursorUnlessHeldOrHidden)
{
    EXPECT_EQ(navigator.recordCounterText(), QStringLiteral(" 1/3"));
    table->last();
    EXPECT_EQ(navigator.recordCounterText(), QStringLiteral(" 3/3"));
    table->disableControls();
    table->first();
    table->enableControls();
    EXPECT_EQ(navigator.recordCounterText(), QStringLiteral(" 1/3"));
    table->disableControls();
    table->next();
    EXPECT_EQ(navigator.recordCounterText(), QStringLiteral(" 1/3"));
    table->enableControls();
    navigator.setFunc(QStringLiteral("rec"));
    table->last();
    EXPECT_EQ(navigator.recordCounterText(), QStringLiteral(" 2/3"));
}

TEST_F(NavigatorTest, CopyAndPasteThroughTheClipboard)
{
    tool.chosenFields = QStringLiteral("Name,Amount,Born");
    table->setRecNo(2);
    choose(navigator, "mnCopy");
    EXPECT_EQ(answers.lastText(), QStringLiteral("Copy: 1"));
    EXPECT_EQ(answers.clipboard.split(QStringLiteral("\r\n")).size(), 2);
    choose(navigator, "mnCopyAll");
    EXPECT_EQ(answers.lastText(), QStringLiteral("Copy: 3"));

    auto copy = controlTable();
    copy->emptyDataSet();
    TDBNavi target;
    target.exec(copy.get());
    target.ImportFelder = QStringLiteral("Name,Amount,Born");
    choose(target, "mnPaste");
    EXPECT_EQ(answers.lastText(), QStringLiteral("Import: 3"));
    ASSERT_EQ(copy->recordCount(), 3);
    for (int recNo = 1; recNo <= 3; ++recNo) {
        table->setRecNo(recNo);
        copy->setRecNo(recNo);
        for (const char *field : {"Name", "Amount", "Born"}) {
            EXPECT_EQ(copy->fieldByName(QString::fromLatin1(field))->value(),
                      table->fieldByName(QString::fromLatin1(field))->value())
                << field << recNo;
        }
    }
    EXPECT_TRUE(tool.documents.isEmpty());

    // A line the table refuses: the count says so, and the list of refused lines shows.
    copy->setBeforePost([](DataSet &dataSet) {
        if (dataSet.fieldByName(QStringLiteral("Name"))->displayText() == QLatin1String("A"))
            throw DatabaseError(QStringLiteral("Der Name A ist schon vergeben."));
    });
    answers.clipboard = QStringLiteral("Name\tAmount\r\nA\t1\r\nB\t2");
    target.ImportFelder = QStringLiteral("Name,Amount");
    choose(target, "mnPaste");
    EXPECT_EQ(answers.lastText(), QStringLiteral("Import: 1"));
    EXPECT_FALSE(tool.documents.isEmpty());
}

TEST_F(NavigatorTest, BackupAndRestoreThroughTheFileDialogs)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("adressen.cds"));
    table->setFilterText(QStringLiteral("[Name] = 'Bauer'"));
    table->setFiltered(true);
    answers.fileAnswers.enqueue(file);
    choose(navigator, "mnBackup");
    EXPECT_FALSE(table->isFiltered());
    EXPECT_EQ(answers.fileDialogs.value(0).filter, QStringLiteral("Tab. Backup (cds,tab) (*.cds *.tab)"));

    auto restored = controlTable();
    restored->emptyDataSet();
    TDBNavi target;
    target.exec(restored.get());
    answers.fileAnswers.enqueue(file);
    choose(target, "mnRestore");
    EXPECT_EQ(restored->recordCount(), 3);
    EXPECT_EQ(answers.lastText(), QStringLiteral("3 erstellt"));

    // A damaged backup appends nothing.
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.resize(damaged.size() / 2);
    damaged.close();
    answers.fileAnswers.enqueue(file);
    choose(target, "mnRestore");
    EXPECT_EQ(restored->recordCount(), 3);
    EXPECT_EQ(answers.messages.last().type, Interaction::DialogType::Error);

    answers.fileAnswers.enqueue(QString());
    choose(navigator, "mnRestore");
    EXPECT_EQ(table->recordCount(), 3);
}

TEST_F(NavigatorTest, ToolCommandsWithoutAToolFormSaySo)
{
    setToolForm(nullptr);
    hookLog().clear();
    navigator.afterFunc = [](TDBNavi *, const QString &command) { hookLog().append(command); };
    navigator.execFunc(QStringLiteral("filter"));
    EXPECT_EQ(answers.lastText(), QStringLiteral("Die Datenbank-Werkzeuge sind nicht verfügbar."));
    EXPECT_TRUE(hookLog().isEmpty());
    setToolForm(&tool);
    navigator.Filter = QStringLiteral("[Amount] > 5");
    navigator.execFunc(QStringLiteral("btFilter"));
    EXPECT_EQ(tool.calls, QStringList{QStringLiteral("filter:")});
    EXPECT_EQ(table->recordCount(), 1);
    navigator.execFunc(QStringLiteral("filterdel"));
    EXPECT_EQ(table->recordCount(), 1);
}

TEST_F(NavigatorTest, SaveToFileAndLoadFromFileRoundTrip)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("adressen.txt"));
    navigator.SaveToFile(file);
    auto loaded = controlTable();
    loaded->emptyDataSet();
    TDBNavi target;
    target.exec(loaded.get());
    target.LoadFromFile(file);
    ASSERT_EQ(loaded->recordCount(), 3);
    for (int recNo = 1; recNo <= 3; ++recNo) {
        table->setRecNo(recNo);
        loaded->setRecNo(recNo);
        for (const char *field : {"Name", "Amount", "Born", "Active", "Flag"}) {
            EXPECT_EQ(loaded->fieldByName(QString::fromLatin1(field))->displayText(),
                      table->fieldByName(QString::fromLatin1(field))->displayText())
                << field << recNo;
        }
    }
}

// A failure of ours inside a command (a full disk under the export, a text
// too long for a spreadsheet cell, an unreadable import file) is said, and the
// navigator goes on: the next click moves the cursor, the same command runs.
TEST_F(NavigatorTest, AnErrorInACommandIsShownAndTheNavigatorGoesOn)
{
    navigator.setFunc(QStringLiteral("w+"));
    navigator.show();
    const auto play = [this](const QString &part) {
        if (part.startsWith(QLatin1String("bt")))
            QTest::mouseClick(navigator.findChild<QToolButton *>(part), Qt::LeftButton);
        else
            choose(navigator, part.toLatin1().constData());
    };
    struct Case
    {
        const char *part;
        const char *call;
    };
    const QList<Case> cases = {
        {"btSearch", "search"}, {"btFilter", "filter"},    {"mnSet", "setValue"},
        {"mnExport", "dbExport"}, {"mnExcel", "selField"}, {"mnImport", "dbImport"},
    };
    const QString failure = QStringLiteral("Die Datei /home/nina/export.txt kann nicht geschrieben werden: "
                                           "Auf dem Gerät ist kein Speicherplatz mehr verfügbar.");
    for (const Case &c : cases) {
        const QString part = QString::fromLatin1(c.part);
        table->first();
        answers.messages.clear();
        tool.calls.clear();
        tool.failure = failure;
        play(part);
        ASSERT_EQ(answers.messages.size(), 1) << c.part;
        EXPECT_EQ(answers.messages.first().text, failure) << c.part;
        EXPECT_EQ(answers.messages.first().type, Interaction::DialogType::Error) << c.part;
        EXPECT_EQ(table->state(), DataSet::State::Browse) << c.part;

        tool.failure.clear();
        play(QStringLiteral("btNext"));
        EXPECT_EQ(table->recNo(), 2) << c.part;
        EXPECT_EQ(navigator.recordCounterText(), QStringLiteral(" 2/3")) << c.part;
        play(part);
        ASSERT_FALSE(tool.calls.isEmpty()) << c.part;
        EXPECT_TRUE(tool.calls.first().startsWith(QString::fromLatin1(c.call) + u':')) << c.part << tool.calls.first().toStdString();
        EXPECT_EQ(answers.messages.size(), 1) << c.part;
    }
}
