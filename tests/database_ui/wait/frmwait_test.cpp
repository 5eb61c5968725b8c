#include "database_ui/wait/frmwait.h"
#include "database_ui/wait/waitprogress.h"

#include "database/dataset/memtable.h"
#include "database/dbmod/xlsxexport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class WaitDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_main.setObjectName(u"main"_s);
        m_other = new QPushButton(u"anderes"_s, &m_main);
        m_main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_main));
        m_main.activateWindow();
    }

    QWidget m_main;
    QPushButton *m_other = nullptr;
    TfrmWait m_wait;
};

} // namespace

TEST_F(WaitDialog, WorkDoneWithinTheDelayNeverShowsTheDialog)
{
    m_wait.Show(u"Export"_s);
    EXPECT_EQ(m_wait.ShowTimer->interval(), 500);
    EXPECT_TRUE(m_wait.ShowTimer->isActive());
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_wait.isVisible()) << "not before the delay";
    m_wait.Close();
    EXPECT_FALSE(m_wait.ShowTimer->isActive());
    m_wait.ShowFormOnTimer();
    EXPECT_FALSE(m_wait.isVisible()) << "a closed dialog never shows";
    EXPECT_TRUE(m_main.isEnabled());
}

TEST_F(WaitDialog, TheDelayEndShowsItAndBlocksTheOtherWindows)
{
    m_wait.Show(u"Export to Excel"_s);
    // The timer's own end, not a guess at the machine's speed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_wait.isVisible(); }, 5000));
    EXPECT_EQ(m_wait.windowTitle(), u"Please Wait..."_s);
    EXPECT_EQ(m_wait.lMessage->text(), u"Export to Excel"_s);
    EXPECT_TRUE(m_wait.IsShown());
    EXPECT_FALSE(m_main.isEnabled());
    int clicked = 0;
    QObject::connect(m_other, &QPushButton::clicked, [&] { ++clicked; });
    QTest::mouseClick(m_other, Qt::LeftButton);
    EXPECT_EQ(clicked, 0) << "clicks on other windows have no effect";

    m_wait.Close();
    EXPECT_FALSE(m_wait.isVisible());
    EXPECT_TRUE(m_wait.IsClosed());
    EXPECT_TRUE(m_main.isEnabled());
}

TEST_F(WaitDialog, WorkPastHalfItsRangeShowsNoDialog)
{
    m_wait.pb->setMaximum(1000);
    m_wait.pb->setValue(501);
    m_wait.Show(u"fast fertig"_s);
    m_wait.ShowFormOnTimer();
    EXPECT_FALSE(m_wait.isVisible());
    m_wait.pb->setValue(500);
    m_wait.Show(u"halb"_s);
    m_wait.ShowFormOnTimer();
    EXPECT_TRUE(m_wait.isVisible());
    m_wait.Close();
}

TEST_F(WaitDialog, AbortIsSeenByTheWorkAndTheDialogStaysUntilClosed)
{
    m_wait.Show(u"Arbeit"_s);
    m_wait.ShowFormOnTimer();
    ASSERT_TRUE(m_wait.isVisible());
    EXPECT_FALSE(m_wait.Terminated());
    QTest::mouseClick(m_wait.btnCancel, Qt::LeftButton);
    EXPECT_TRUE(m_wait.Terminated());
    EXPECT_TRUE(m_wait.isVisible()) << "the worker closes it";
    m_wait.Close();
    EXPECT_FALSE(m_wait.isVisible());
}

TEST_F(WaitDialog, BackgroundModeMinimisesUntilTheApplicationIsRestored)
{
    m_wait.Show(u"lange Arbeit"_s);
    m_wait.ShowFormOnTimer();
    QTest::mouseClick(m_wait.btnBgMode, Qt::LeftButton);
    EXPECT_FALSE(m_wait.isVisible());
    EXPECT_TRUE(m_main.isMinimized());
    EXPECT_FALSE(m_wait.ShowTimer->isActive());

    m_main.showNormal();
    EXPECT_TRUE(m_wait.ShowTimer->isActive()) << "shown again through the delay";
    m_wait.ShowFormOnTimer();
    EXPECT_TRUE(m_wait.isVisible());
    EXPECT_EQ(m_wait.lMessage->text(), u"lange Arbeit"_s);
    m_wait.Close();
    EXPECT_TRUE(m_main.isEnabled());
}

TEST(WaitProgressTest, AnExportStopsAtTheCheckAfterAbort)
{
    QTemporaryDir dir;
    MemTable table;
    table.addFieldDef(u"Name"_s, FieldType::String, 20);
    table.createDataSet();
    for (int i = 0; i < 250; ++i) {
        table.append();
        table.field(0)->setValue(QString::number(i));
        table.post();
    }
    TfrmWait wait;
    wait.setBackgroundModeAvailable(false);
    wait.Show(u"Export to Excel"_s);
    wait.ShowFormOnTimer();
    ASSERT_TRUE(wait.isVisible());
    EXPECT_FALSE(wait.btnBgMode->isVisible());
    // The click waits in the event queue until the export lets events in.
    QTimer::singleShot(0, wait.btnCancel, [&] { QTest::mouseClick(wait.btnCancel, Qt::LeftButton); });
    WaitProgress progress(wait);
    EXPECT_EQ(DBExportXlsx(&table, dir.filePath(u"w.xlsx"_s), QString(), &progress), 100);
    EXPECT_EQ(wait.pb->maximum(), 250);
    EXPECT_EQ(wait.pb->value(), 100);
    wait.Close();
}
