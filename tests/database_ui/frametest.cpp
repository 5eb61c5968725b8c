#include "testtables.h"

#include "scriptedinteraction.h"
#include "scriptedmemoeditor.h"
#include "scriptedtool.h"

#include "database_ui/frame/columnlayout.h"
#include "database_ui/frame/tdbframe.h"
#include "database_ui/grid/dbgridmodel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (m_config.path() + QStringLiteral("/config")).toLocal8Bit());
        frame.resize(800, 500);
        frame.exec(table.get(), QString());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    QStringList columns() const { return frame.DBGrid()->shownFields(); }
    bool entryShown(const char *name) const
    {
        const QAction *entry = frame.popupMenu()->findChild<QAction *>(QString::fromLatin1(name));
        return entry ? entry->isVisible() : frame.popupMenu()->findChild<QMenu *>()->menuAction()->isVisible();
    }
    void pick(const char *field)
    {
        const int column = frame.DBGrid()->gridModel()->columnOfField(QString::fromLatin1(field));
        frame.DBGrid()->setCurrentIndex(frame.DBGrid()->model()->index(0, column));
    }

    // The user's double click on the field's cell of the first row, and click on its title.
    void doubleClick(const char *field)
    {
        frame.show();
        const QModelIndex cell = frame.DBGrid()->model()->index(0, frame.DBGrid()->gridModel()->columnOfField(QString::fromLatin1(field)));
        frame.DBGrid()->scrollTo(cell);
        const QPoint at = frame.DBGrid()->visualRect(cell).center();
        // The first click of the two; the test's double click is the second.
        QTest::mouseClick(frame.DBGrid()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(frame.DBGrid()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void clickTitle(const char *field)
    {
        frame.show();
        QHeaderView *titles = frame.DBGrid()->horizontalHeader();
        const int column = frame.DBGrid()->gridModel()->columnOfField(QString::fromLatin1(field));
        frame.DBGrid()->scrollTo(frame.DBGrid()->model()->index(0, column));
        const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
    ScriptedInteraction answers;
    ScriptedTool tool;
    std::unique_ptr<MemTable> table = controlTable();
    TDBFrame frame;
};

} // namespace

TEST(ColumnLayoutTest, StoredLayoutsMergeWithThePresentColumns)
{
    struct Case
    {
        const char *stored;
        QStringList present;
        const char *merged;
    };
    const QList<Case> cases = {
        {"Street:80,Name:100", {QStringLiteral("Name"), QStringLiteral("City")}, "Name:100,City"},
        {"Name:100,,City:50,", {QStringLiteral("City"), QStringLiteral("Name")}, "Name:100,City:50"},
        {"Street:80", {QStringLiteral("Name"), QStringLiteral("City")}, "Name,City"},
        {"name:7x,CITY", {QStringLiteral("City"), QStringLiteral("Name")}, "name:7,CITY"},
        {"Name:0,City:abc", {QStringLiteral("Name"), QStringLiteral("City")}, "Name,City"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mergeColumnLayout(QString::fromLatin1(c.stored), c.present), QString::fromLatin1(c.merged)) << c.stored;
}

TEST_F(FrameTest, SetFieldsGivesWidthsOrTheDefaultAtMost160)
{
    table->fieldByName(QStringLiteral("Name"))->setDisplayWidth(60);
    frame.setFields(QStringLiteral("Name:120,Flag,Note:0,Name"));
    EXPECT_EQ(columns(), (QStringList{QStringLiteral("Name"), QStringLiteral("Flag"), QStringLiteral("Note"),
                                      QStringLiteral("Name")}));
    EXPECT_EQ(frame.DBGrid()->columnWidth(0), 120);
    EXPECT_EQ(frame.DBGrid()->columnWidth(1), frame.DBGrid()->defaultColumnWidth(table->fieldByName(QStringLiteral("Flag"))));
    EXPECT_LE(frame.DBGrid()->columnWidth(2), 160);
    EXPECT_EQ(frame.DBGrid()->columnWidth(3), 160);
    frame.setFields(QString());
    EXPECT_EQ(columns().size(), 4);
}

TEST_F(FrameTest, ExecBuildsTheColumns)
{
    EXPECT_EQ(columns().size(), 9);
    frame.exec(QStringLiteral("Name,Amount"));
    EXPECT_EQ(columns(), (QStringList{QStringLiteral("Name"), QStringLiteral("Amount")}));
    frame.DBGrid()->setColumnWidth(0, 33);
    frame.exec(QStringLiteral("#"));
    EXPECT_EQ(columns(), (QStringList{QStringLiteral("Name"), QStringLiteral("Amount")}));
    EXPECT_EQ(frame.DBGrid()->columnWidth(0), 33);
    frame.exec(QStringLiteral("*"));
    EXPECT_EQ(columns().size(), 9);
    for (int column = 0; column < 9; ++column)
        EXPECT_LE(frame.DBGrid()->columnWidth(column), 160);

    frame.showMemo(QStringLiteral("Note"));
    TDBFrame::CurrentGridField() = QStringLiteral("Name");
    auto other = controlTable();
    other->last();
    frame.exec(other.get(), QStringLiteral("Name"));
    EXPECT_TRUE(frame.memoPanel()->isHidden());
    EXPECT_TRUE(TDBFrame::CurrentGridField().isEmpty());
    EXPECT_EQ(frame.DBGrid()->currentIndex().row(), 2);
    EXPECT_EQ(frame.DBNavi()->recordCounterText(), QStringLiteral(" 3/3"));
}

TEST_F(FrameTest, SavePosAndLoadPosKeepTheLayoutPerUse)
{
    frame.setFields(QStringLiteral("Name:100,City:50,Flag"));
    frame.setFields(QStringLiteral("Name:100,Flag:40"));
    frame.DBGrid()->horizontalHeader()->moveSection(1, 0);
    frame.SavePos(QStringLiteral("Sear_Addr"));

    frame.exec(QStringLiteral("Name,Amount"));
    frame.LoadPos(QStringLiteral("Sear_Addr"));
    EXPECT_EQ(columns(), (QStringList{QStringLiteral("Name"), QStringLiteral("Amount")}));
    EXPECT_EQ(frame.DBGrid()->columnWidth(0), 100);

    frame.exec(QStringLiteral("Amount,Flag,Name"));
    frame.LoadPos(QStringLiteral("Sear_Addr"));
    EXPECT_EQ(columns(), (QStringList{QStringLiteral("Flag"), QStringLiteral("Name"), QStringLiteral("Amount")}));
    EXPECT_EQ(frame.DBGrid()->columnWidth(0), 40);

    const QStringList before = columns();
    frame.LoadPos(QStringLiteral("nie gespeichert"));
    EXPECT_EQ(columns(), before);

    table->close();
    frame.SavePos(QStringLiteral("Sear_Addr"));
    table->open();
    frame.exec(QStringLiteral("Amount,Flag,Name"));
    frame.LoadPos(QStringLiteral("Sear_Addr"));
    EXPECT_EQ(columns().first(), QStringLiteral("Flag"));
}

TEST_F(FrameTest, ShowPanelShowsSizesAndFills)
{
    QLabel control(QStringLiteral("Kontakte"));
    control.resize(150, 30);
    frame.ShowPanel(QStringLiteral("ls"), 200, &control);
    EXPECT_FALSE(frame.panel(u'l')->isHidden());
    EXPECT_FALSE(frame.splitter(u'l')->isHidden());
    EXPECT_EQ(frame.panel(u'l')->maximumWidth(), 200);
    EXPECT_EQ(control.parentWidget(), frame.panel(u'l'));
    frame.ShowPanel(QStringLiteral("l"), -1);
    EXPECT_TRUE(frame.panel(u'l')->isHidden());
    EXPECT_TRUE(frame.splitter(u'l')->isHidden());

    frame.ShowPanel(QStringLiteral("r"), 0);
    EXPECT_FALSE(frame.panel(u'r')->isHidden());
    EXPECT_TRUE(frame.splitter(u'r')->isHidden());
    QLabel bottom(QStringLiteral("Summe"));
    bottom.resize(100, 44);
    frame.ShowPanel(QStringLiteral("tb"), 1, &bottom);
    EXPECT_FALSE(frame.panel(u't')->isHidden());
    EXPECT_EQ(frame.panel(u'b')->maximumHeight(), 44);
}

TEST_F(FrameTest, TitleShowsOnlyWhenGiven)
{
    frame.setTitle(QStringLiteral("Adressen"));
    EXPECT_FALSE(frame.panel(u't')->isHidden());
    EXPECT_EQ(frame.panel(u't')->height(), 22);
    EXPECT_EQ(frame.title(), QStringLiteral("Adressen"));
    frame.setTitle(QString());
    EXPECT_TRUE(frame.panel(u't')->isHidden());
}

TEST_F(FrameTest, ContextMenuFollowsItsRules)
{
    pick("Name");
    frame.preparePopup();
    EXPECT_TRUE(entryShown("mCopy"));
    EXPECT_TRUE(entryShown("mInsert"));
    EXPECT_TRUE(entryShown("mFilter"));
    EXPECT_FALSE(entryShown("mImage"));
    EXPECT_FALSE(entryShown("mBlob"));
    EXPECT_TRUE(entryShown("mMemo"));
    EXPECT_EQ(TDBFrame::CurrentGridField(), QStringLiteral("Name"));

    pick("Picture");
    frame.DBNavi()->setFunc(QStringLiteral("r"));
    frame.preparePopup();
    EXPECT_FALSE(entryShown("mInsert"));
    EXPECT_FALSE(entryShown("mFilter"));
    EXPECT_TRUE(entryShown("mImage"));
    EXPECT_TRUE(entryShown("mBlob"));

    frame.DBNavi()->setFunc(QStringLiteral("w"));
    frame.DBGrid()->setCurrentIndex(QModelIndex());
    frame.preparePopup();
    EXPECT_TRUE(entryShown("mInsert"));
    EXPECT_TRUE(entryShown("mImage"));
    EXPECT_EQ(TDBFrame::CurrentGridField(), QStringLiteral("Picture"));

    frame.GridMut(false);
    frame.preparePopup();
    for (const char *name : {"mCopy", "mInsert", "mFilter", "mImage", "mBlob"})
        EXPECT_FALSE(entryShown(name)) << name;
    EXPECT_TRUE(entryShown("mMemo"));
    frame.exec(QStringLiteral("#"));
    EXPECT_EQ(frame.DBGrid()->contextMenuPolicy(), Qt::NoContextMenu);
    frame.GridMut(true);
    frame.exec(QStringLiteral("#"));
    EXPECT_EQ(frame.DBGrid()->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(FrameTest, MenuEntriesActOnThePickedField)
{
    pick("Name");
    frame.preparePopup();
    frame.popupMenu()->findChild<QAction *>(QStringLiteral("mCopy"))->trigger();
    EXPECT_EQ(answers.clipboard, QStringLiteral("Müller"));

    table->next();
    frame.DBNavi()->Filter = QStringLiteral("[Amount] < 100");
    frame.popupMenu()->findChild<QAction *>(QStringLiteral("mnFilVal"))->trigger();
    EXPECT_EQ(table->recordCount(), 1);
    EXPECT_EQ(table->fieldByName(QStringLiteral("Name"))->displayText(), QStringLiteral("Bauer"));
    frame.popupMenu()->findChild<QAction *>(QStringLiteral("mnFilNoVal"))->trigger();
    EXPECT_EQ(table->recordCount(), 1);
    EXPECT_EQ(table->fieldByName(QStringLiteral("Name"))->displayText(), QStringLiteral("Müller"));

    frame.popupMenu()->findChild<QAction *>(QStringLiteral("mMemo"))->trigger();
    EXPECT_EQ(tool.calls.value(0), QStringLiteral("memo:Name"));
}

TEST_F(FrameTest, PasteTypesIntoTheCell)
{
    frame.show();
    QApplication::setActiveWindow(&frame);
    pick("Name");
    frame.preparePopup();
    answers.clipboard = QStringLiteral("Zed");
    frame.popupMenu()->findChild<QAction *>(QStringLiteral("mInsert"))->trigger();
    auto *editor = frame.DBGrid()->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("Zed"));
    // The delegate commits a Return through the event loop.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->fieldByName(QStringLiteral("Name"))->displayText(), QStringLiteral("Zed"));
    EXPECT_EQ(table->state(), DataSet::State::Edit);
}

TEST_F(FrameTest, DoubleClicksAndTitleClicksCallTheTools)
{
    const struct
    {
        const char *field;
        QString call;
    } cases[] = {
        {"Note", QStringLiteral("memo:Note")},
        {"Picture", QStringLiteral("image:Picture")},
        {"Name", QString()},
    };
    for (const auto &c : cases) {
        tool.calls.clear();
        doubleClick(c.field);
        EXPECT_EQ(tool.calls.value(0), c.call) << c.field;
        EXPECT_EQ(TDBFrame::CurrentGridField(), QString::fromLatin1(c.field));
    }

    tool.calls.clear();
    clickTitle("Flag");
    EXPECT_EQ(tool.calls.value(0), QStringLiteral("searchFilter:Flag"));
    frame.DBNavi()->setFunc(QStringLiteral("fil"));
    clickTitle("Flag");
    EXPECT_EQ(tool.calls.value(1), QStringLiteral("search:|Flag"));
}

TEST_F(FrameTest, TheMemoPanelOffersTheEditorWhenOneIsInstalled)
{
    auto *button = frame.memoPanel()->findChild<QToolButton *>(QStringLiteral("MemoPanelEditor"));
    ASSERT_NE(button, nullptr);
    frame.showMemo(QStringLiteral("Note"));
    EXPECT_TRUE(button->isHidden());
    frame.CloseMemo();

    ScriptedMemoEditor editor;
    editor.typed = QStringLiteral("lang\nund länger");
    frame.showMemo(QStringLiteral("Note"));
    EXPECT_FALSE(button->isHidden());
    button->click();
    EXPECT_EQ(editor.given, QStringLiteral("erste Zeile\nzweite"));
    EXPECT_EQ(table->state(), DataSet::State::Edit);
    EXPECT_EQ(table->fieldByName(QStringLiteral("Note"))->value().toString(), QStringLiteral("lang\nund länger"));

    table->cancel();
    editor.typed = QString();
    button->click();
    EXPECT_EQ(table->state(), DataSet::State::Browse);
}

TEST_F(FrameTest, ReadOnlySwitchesNavigatorMemoAndGrid)
{
    frame.ReadOnly(true);
    EXPECT_FALSE(frame.DBNavi()->isShown(QStringLiteral("btInsert")));
    EXPECT_TRUE(frame.DBGrid()->options().testFlag(TDBGrid::RowSelect));
    EXPECT_FALSE(frame.DBGrid()->options().testFlag(TDBGrid::Editing));
    frame.showMemo(QStringLiteral("Note"));
    EXPECT_TRUE(frame.DBMemo()->isReadOnly());
    frame.ReadOnly(false);
    EXPECT_TRUE(frame.DBNavi()->isShown(QStringLiteral("btInsert")));
    EXPECT_FALSE(frame.DBMemo()->isReadOnly());
    EXPECT_TRUE(frame.DBGrid()->options().testFlag(TDBGrid::Editing));
}
