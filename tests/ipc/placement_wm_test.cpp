// A window placed from its stored placement under a window manager (this
// suite's openbox, started in wm_test.cpp) opens where it was closed.
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "foundation/widgets/formplacement.h"
#include "launcher/buttonlist.h"
#include "launcher/velmoramain.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <QtTest/QTest>

namespace {

// Starts the launcher's window, which restores its placement, and closes it,
// which stores it, as a program run does; returns where the window stood.
QPoint runOnce()
{
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("setup"));
    QFile buttons(program.filePath(QStringLiteral("setup/_bt_mini.ini")));
    EXPECT_TRUE(buttons.open(QIODevice::WriteOnly));
    buttons.write("@a=B\xc3\xbcro,1\r\nacHome=Start\r\n");
    buttons.close();
    SetButtonFile(QStringLiteral("setup/_bt_mini.ini"));
    TVelmoraMain form(program.path());
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The manager frames the window after mapping it; the frame settles first.
    QTest::qWait(300);
    const QPoint shown = form.geometry().topLeft();
    form.close();
    return shown;
}

TEST(PlacementUnderAWindowManager, TheWindowDoesNotCreepFromRunToRun)
{
    QTemporaryDir data;
    ScriptedInteraction scripted;
    SetDataFolder(data.path() + QLatin1Char('/'));
    WriteIniValue(QString(), QStringLiteral("VelmoraMain.top"), QStringLiteral("200"));
    WriteIniValue(QString(), QStringLiteral("VelmoraMain.left"), QStringLiteral("300"));
    const QPoint first = runOnce();
    for (int run = 2; run <= 4; ++run)
        EXPECT_EQ(runOnce(), first) << "run " << run;
}

} // namespace
