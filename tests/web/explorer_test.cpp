#include "scriptedinteraction.h"
#include "web/explorer.h"
#include "web/shelllist.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

namespace {

// A shown explorer on a folder holding "Unterordner" and "Brief.txt".
class ExplorerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_folder = QDir(m_root.path()).canonicalPath();
        ASSERT_TRUE(QDir(m_folder).mkdir(QStringLiteral("Unterordner")));
        QFile file(m_folder + u"/Brief.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Hallo");
        file.close();
        m_explorer.resize(900, 600);
        m_explorer.show();
        m_explorer.setPath(m_folder);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_explorer));
    }

    // Clicks an item of the list once its folder has been read; column
    // counts in the details view.
    void clickItem(const QString &name, int column = 0)
    {
        QAbstractItemView *view = m_explorer.shellList()->currentView();
        QModelIndex found;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                const QModelIndex index = view->model()->index(row, 0, root);
                if (index.data().toString() == name)
                    found = index;
            }
            return found.isValid();
        }));
        found = found.siblingAtColumn(column);
        view->scrollTo(found);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found).center());
    }

    void setLeftWidth(int width)
    {
        const QList<int> sizes = m_explorer.splitter()->sizes();
        m_explorer.splitter()->setSizes({width, sizes.at(0) + sizes.at(1) - width});
        QApplication::processEvents();
        ASSERT_EQ(m_explorer.leftPanel()->width(), width);
    }

    QTemporaryDir m_root;
    QString m_folder;
    TExplorer m_explorer;
};

} // namespace

TEST_F(ExplorerTest, NewFolderCreatesTheNestedFolders)
{
    ScriptedInteraction scripted;
    scripted.inputAnswers.enqueue(QStringLiteral("a\\b"));
    m_explorer.button(QStringLiteral("btNewFolder"))->click();
    ASSERT_EQ(scripted.inputPrompts, QStringList{m_folder + u'/'});
    EXPECT_TRUE(QFileInfo(m_folder + u"/a/b").isDir());
    EXPECT_TRUE(scripted.messages.isEmpty());
}

TEST_F(ExplorerTest, NewFolderCancelledEmptyOrImpossibleCreatesAndShowsNothing)
{
    ScriptedInteraction scripted;
    scripted.inputAnswers.enqueue(QString());              // cancelled
    scripted.inputAnswers.enqueue(QStringLiteral(""));     // empty name
    scripted.inputAnswers.enqueue(QStringLiteral("Brief.txt/x"));
    for (int i = 0; i < 3; ++i)
        m_explorer.button(QStringLiteral("btNewFolder"))->click();
    EXPECT_EQ(scripted.inputPrompts.size(), 3);
    EXPECT_EQ(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Brief.txt", "Unterordner"}));
    EXPECT_TRUE(scripted.messages.isEmpty());
}

TEST_F(ExplorerTest, ClickShowsTheItemsFullPathInEveryViewStyle)
{
    for (const char *style : {"btIcon", "btSmallIcon", "btList", "btReport"}) {
        SCOPED_TRACE(style);
        m_explorer.button(QString::fromLatin1(style))->click();
        EXPECT_EQ(m_explorer.getPath(), m_folder);
        clickItem(QStringLiteral("Brief.txt"));
        EXPECT_EQ(m_explorer.itemName(), m_folder + u"/Brief.txt");
        clickItem(QStringLiteral("Unterordner"));
        EXPECT_EQ(m_explorer.itemName(), m_folder + u"/Unterordner");
    }
    // In the details view a click on the size, type or date names the item too.
    for (int column = 1; column < 4; ++column) {
        SCOPED_TRACE(column);
        clickItem(QStringLiteral("Brief.txt"), column);
        EXPECT_EQ(m_explorer.itemName(), m_folder + u"/Brief.txt");
        clickItem(QStringLiteral("Unterordner"), column);
        EXPECT_EQ(m_explorer.itemName(), m_folder + u"/Unterordner");
    }
}

TEST_F(ExplorerTest, ItemOfTheRootFolderHasOneSlash)
{
    m_explorer.setPath(QStringLiteral("/"));
    EXPECT_EQ(m_explorer.getPath(), QStringLiteral("/"));
    const QString entry = QDir(QStringLiteral("/")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).value(0);
    ASSERT_FALSE(entry.isEmpty());
    clickItem(entry);
    EXPECT_EQ(m_explorer.itemName(), u'/' + entry);
}

TEST_F(ExplorerTest, TreeListAndFolderBoxFollowEachOther)
{
    m_explorer.setPath(m_folder + u"/Unterordner");
    EXPECT_EQ(m_explorer.getPath(), m_folder + u"/Unterordner");
    EXPECT_EQ(m_explorer.shellList()->folderPath(), m_folder + u"/Unterordner");
    EXPECT_EQ(m_explorer.findChild<QComboBox *>(QStringLiteral("ShellFolder"))->currentText(),
              m_folder + u"/Unterordner");

    m_explorer.button(QStringLiteral("btFolderUp"))->click();
    EXPECT_EQ(m_explorer.getPath(), m_folder);
    EXPECT_EQ(m_explorer.shellList()->folderPath(), m_folder);
}

TEST_F(ExplorerTest, MissingFolderIsReportedAndThePreviousStays)
{
    ScriptedInteraction scripted;
    m_explorer.setPath(m_folder + u"/nicht-da");
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages.at(0).type, Interaction::DialogType::Error);
    EXPECT_EQ(scripted.lastText(), u"Der Ordner „" + m_folder + u"/nicht-da“ existiert nicht.");
    EXPECT_EQ(m_explorer.getPath(), m_folder);
    EXPECT_EQ(m_explorer.shellList()->folderPath(), m_folder);
}

TEST_F(ExplorerTest, ToggleCollapsesToTheStripAndWidensToExactly200)
{
    const int strip = m_explorer.leftStrip()->width();
    struct Case
    {
        int before;
        int after;
    };
    const Case cases[] = {{260, strip}, {strip + 6, strip}, {strip + 5, 200}, {strip, 200}, {120, strip}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.before);
        setLeftWidth(test.before);
        m_explorer.lCloseClick();
        QApplication::processEvents();
        EXPECT_EQ(m_explorer.leftPanel()->width(), test.after);
    }
}

TEST_F(ExplorerTest, ClickOnTheStripToggles)
{
    setLeftWidth(200);
    QWidget *label = m_explorer.findChild<QWidget *>(QStringLiteral("lClose"));
    QTest::mouseClick(label, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(m_explorer.leftPanel()->width(), m_explorer.leftStrip()->width());
    QTest::mouseClick(label, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(m_explorer.leftPanel()->width(), 200);
}

TEST_F(ExplorerTest, WorksAsAChildWidget)
{
    QWidget host;
    auto *explorer = new TExplorer(&host);
    host.resize(700, 500);
    explorer->setGeometry(0, 0, 700, 500);
    host.show();
    explorer->setPath(m_folder);
    EXPECT_FALSE(explorer->isWindow());
    EXPECT_EQ(explorer->getPath(), m_folder);
}

TEST_F(ExplorerTest, FolderBoxTakesATypedFolder)
{
    ScriptedInteraction scripted;
    auto *box = m_explorer.findChild<QComboBox *>(QStringLiteral("ShellFolder"));
    box->setEditText(m_folder + u"/Unterordner");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(m_explorer.getPath(), m_folder + u"/Unterordner");
    EXPECT_EQ(m_explorer.shellList()->folderPath(), m_folder + u"/Unterordner");

    box->setEditText(m_folder + u"/fehlt");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(m_explorer.getPath(), m_folder + u"/Unterordner");
    EXPECT_EQ(box->currentText(), m_folder + u"/Unterordner");
}

TEST_F(ExplorerTest, RefreshReadsTheFolderAgainAndKeepsTheCurrentItem)
{
    QSignalSpy refreshed(m_explorer.shellList(), &ShellList::refreshed);
    clickItem(QStringLiteral("Brief.txt"));
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(m_explorer.shellList()->selectedName(), QStringLiteral("Brief.txt"));

    QFile file(m_folder + u"/Neu.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    m_explorer.button(QStringLiteral("btRefresh"))->click();
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(m_explorer.shellList()->selectedName(), QStringLiteral("Brief.txt"));
    clickItem(QStringLiteral("Neu.txt"));
    EXPECT_EQ(m_explorer.itemName(), m_folder + u"/Neu.txt");
}

// A folder whose changes are not announced (a network share): the refresh
// button shows a folder made behind the page's back.
TEST_F(ExplorerTest, RefreshReadsTheTreesSelectedFolderAgain)
{
    auto *tree = m_explorer.findChild<QTreeView *>(QStringLiteral("ShellTree"));
    ASSERT_NE(tree, nullptr);
    const auto hasChild = [&](const QString &name) {
        auto *model = qobject_cast<QFileSystemModel *>(tree->model());
        const QModelIndex folder = model->index(m_folder);
        if (model->canFetchMore(folder))
            model->fetchMore(folder);
        for (int row = 0; row < model->rowCount(folder); ++row) {
            if (model->index(row, 0, folder).data().toString() == name)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasChild(QStringLiteral("Unterordner")); }, 5000));
    qobject_cast<QFileSystemModel *>(tree->model())->setOption(QFileSystemModel::DontWatchForChanges);
    ASSERT_TRUE(QDir(m_folder).mkdir(QStringLiteral("Neuer Ordner")));
    m_explorer.button(QStringLiteral("btRefresh"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasChild(QStringLiteral("Neuer Ordner")); }, 5000));
    EXPECT_EQ(m_explorer.getPath(), m_folder);
}

TEST_F(ExplorerTest, ExternOpensTheFolderInTheFileManager)
{
    // A stand-in for the desktop's opener that records what it was asked to open.
    QTemporaryDir bin;
    const QString record = bin.path() + u"/geoeffnet.txt";
    QFile opener(bin.path() + u"/xdg-open");
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + record.toUtf8() + "'\n");
    opener.close();
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);

    m_explorer.button(QStringLiteral("btExtern"))->click();
    const bool opened = QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, 5000);
    qputenv("PATH", path);
    ASSERT_TRUE(opened);
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QUrl(QString::fromUtf8(file.readAll())).toLocalFile(), m_folder);
}
