#include "programs/editor/aboutbox.h"
#include "programs/scrivane/rtfmain.h"
#include "foundation/folders.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {

TEST(TRtfMain, ShowsTheHelpMenuWithHomepageAndInfo)
{
    SetApplicationTitle(QStringLiteral("RTF Editor"));
    SetProgramName(QStringLiteral("RTF Editor"));
    SetProgramVersion(QStringLiteral("0.5.0.15"));
    TRtfMain main;
    EXPECT_EQ(main.windowTitle(), QStringLiteral("RTF Editor - Unbenannt"));
    EXPECT_TRUE(main.mnHelp()->menuAction()->isVisible());
    EXPECT_TRUE(main.mnHome()->isVisible());
    EXPECT_TRUE(main.mnInfo()->isVisible());

    // The docked editor keeps them hidden.
    TRtfForm docked;
    EXPECT_FALSE(docked.mnHelp()->menuAction()->isVisible());
    EXPECT_FALSE(docked.mnInfo()->isVisible());

    TAboutBox about(&main);
    main.setAboutBox(&about);
    QString shownTitle;
    QTimer::singleShot(0, &about, [&] {
        shownTitle = about.Prog()->text();
        about.accept();
    });
    main.mnInfo()->trigger();
    EXPECT_EQ(shownTitle, QStringLiteral("RTF Editor  v 0.5.0.15"));
}

// The real program on the test display: its window carries the WM_CLASS
// class the launcher looks for, and a file name on the command line opens
// nothing.
TEST(Scrivane, StartsUntitledWithItsWindowClass)
{
    const QString program =
        QDir(qEnvironmentVariable("VELMORA_PROGRAM_DIR")).filePath(QStringLiteral("bin/scrivane"));
    ASSERT_TRUE(QFileInfo::exists(program)) << qPrintable(program);
    QTemporaryDir home;
    QFile document(home.filePath(QStringLiteral("brief.rtf")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write("{\\rtf1 Brief}");
    document.close();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(program, {document.fileName()});
    ASSERT_TRUE(process.waitForStarted());

    QString found;
    QElapsedTimer clock;
    clock.start();
    while (found.isEmpty() && clock.elapsed() < 15000) {
        QProcess tree;
        tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        tree.waitForFinished();
        const QStringList lines = QString::fromLocal8Bit(tree.readAllStandardOutput()).split(u'\n');
        for (const QString &line : lines) {
            if (line.contains(QStringLiteral("\"TRtfMain\")")) && line.contains(QStringLiteral("RTF Editor")))
                found = line;
        }
        if (found.isEmpty())
            QThread::msleep(100);
    }
    process.kill();
    process.waitForFinished();
    ASSERT_FALSE(found.isEmpty()) << "no window of class TRtfMain appeared";
    EXPECT_TRUE(found.contains(QStringLiteral("\"RTF Editor - Unbenannt\""))) << qPrintable(found);
}

} // namespace
