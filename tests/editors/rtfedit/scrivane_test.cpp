#include "editors/rtfedit/rtftextedit.h"
#include "launcher/about/aboutbox.h"
#include "programs/scrivane/rtfmain.h"
#include "foundation/folders.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QToolBar>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// The folders are derived once per process, so one test covers the start.
TEST(ScrivaneProgram, TakesItsFoldersFromTheLaunchersEnvironmentAndTheNumericVersion)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("Dokumente")) + u'/';
    const QString dat = dir.filePath(QStringLiteral("Daten")) + u'/';
    ASSERT_TRUE(QDir().mkpath(doc + QStringLiteral("RTF Editor")));
    qputenv("Velmora_Doc", doc.toLocal8Bit());
    qputenv("Velmora_Dat", dat.toLocal8Bit());

    StartUpStandAlone(QStringLiteral("RTF Editor"));

    EXPECT_EQ(ApplicationTitle(), QStringLiteral("RTF Editor"));
    EXPECT_EQ(UseEnvFolders(), 1);
    EXPECT_EQ(DocFolder(), doc + QStringLiteral("RTF Editor/"));
    EXPECT_EQ(DataFolder(), dat);
    // This test program carries no version resource: the numeric version
    // reads "0" where the "FileVersion" item would be empty.
    EXPECT_EQ(ProgramVersion(), QStringLiteral("0"));
    qunsetenv("Velmora_Doc");
    qunsetenv("Velmora_Dat");
}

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

    TAboutBox about(TAboutBox::Style::StandAlone, &main);
    main.setAboutBox(&about);
    QString shownTitle;
    QTimer::singleShot(0, &about, [&] {
        shownTitle = about.Prog()->text();
        about.accept();
    });
    main.mnInfo()->trigger();
    EXPECT_EQ(shownTitle, QStringLiteral("RTF Editor  v 0.5.0.15"));
}

// "Rückgängig" as the user meets it in the stand-alone window: the tool bar
// button and the menu entry follow every change the user can take back.
TEST(TRtfMain, UndoBecomesAvailableAfterEveryKindOfChange)
{
    ScriptedInteraction scripted;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("brief.rtf"));
    {
        QFile document(file);
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
        document.write("{\\rtf1 Brief}");
    }
    TRtfMain main;
    main.resize(700, 500);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QWidget *button = main.toolBar()->widgetForAction(main.actUndo());
    ASSERT_NE(button, nullptr);
    QWindow *window = main.windowHandle();
    const auto clicked = [&](QToolBar *bar, QAction *action) {
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
        return button->isEnabled() && main.actUndo()->isEnabled();
    };
    const auto typed = [&](const QString &text) {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
        return button->isEnabled() && main.actUndo()->isEnabled();
    };
    const auto takeAllBack = [&] {
        while (main.actUndo()->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
    };
    QAction *paste = nullptr;
    for (QAction *action : main.toolBar()->actions()) {
        if (action->text() == QStringLiteral("&Einfügen"))
            paste = action;
    }
    ASSERT_NE(paste, nullptr);

    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(typed(QStringLiteral("Hallo"))) << "after typing";
    takeAllBack();
    EXPECT_TRUE(main.Editor()->toPlainText().isEmpty());
    EXPECT_FALSE(button->isEnabled());

    QApplication::clipboard()->setText(QStringLiteral("eingefügt"));
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(main.Editor()->toPlainText(), QStringLiteral("eingefügt"));
    EXPECT_TRUE(button->isEnabled()) << "after pasting with the keyboard";
    takeAllBack();
    EXPECT_TRUE(clicked(main.toolBar(), paste)) << "after the paste button";

    main.Editor()->selectAll();
    main.Editor()->document()->clearUndoRedoStacks();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(clicked(main.formatBar(), main.btBold())) << "after formatting";

    main.PerformFileOpen(file);
    EXPECT_FALSE(button->isEnabled()) << "an opened file starts without steps";
    EXPECT_TRUE(typed(QStringLiteral("x"))) << "after opening a file";
    main.Editor()->document()->setModified(false);
}

// The real program on the test display as the launcher starts it: the
// folders come from the launcher's variables, the window carries the
// WM_CLASS class the launcher looks for, and a file name on the command line
// opens nothing.
TEST(Scrivane, StartsUntitledInTheLaunchersFolderWithItsWindowClass)
{
    const QString program =
        QDir(qEnvironmentVariable("VELMORA_PROGRAM_DIR")).filePath(QStringLiteral("bin/scrivane"));
    ASSERT_TRUE(QFileInfo::exists(program)) << qPrintable(program);
    QTemporaryDir root;
    const QString doc = root.filePath(QStringLiteral("Dokumente")) + u'/';
    const QString dat = root.filePath(QStringLiteral("Daten")) + u'/';
    ASSERT_TRUE(QDir().mkpath(doc + QStringLiteral("RTF Editor")));
    ASSERT_TRUE(QDir().mkpath(dat));
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("home"))));
    QFile document(root.filePath(QStringLiteral("brief.rtf")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write("{\\rtf1 Brief}");
    document.close();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("home/.config")));
    environment.insert(QStringLiteral("Velmora_Doc"), doc);
    environment.insert(QStringLiteral("Velmora_Dat"), dat);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(root.path());
    process.start(program, {document.fileName()});
    ASSERT_TRUE(process.waitForStarted());

    const QString expectedFolder = QDir(doc + QStringLiteral("RTF Editor")).canonicalPath();
    QString folder;
    QString window;
    QElapsedTimer clock;
    clock.start();
    while ((window.isEmpty() || folder != expectedFolder) && clock.elapsed() < 15000) {
        folder = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(process.processId())).symLinkTarget();
        QProcess tree;
        tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        tree.waitForFinished();
        const QStringList lines = QString::fromLocal8Bit(tree.readAllStandardOutput()).split(u'\n');
        for (const QString &line : lines) {
            if (line.contains(QStringLiteral("\"TRtfMain\")")) && line.contains(QStringLiteral("RTF Editor")))
                window = line;
        }
        QThread::msleep(50);
    }
    EXPECT_EQ(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished();
    EXPECT_EQ(folder, expectedFolder);
    ASSERT_FALSE(window.isEmpty()) << "no window of class TRtfMain appeared";
    EXPECT_TRUE(window.contains(QStringLiteral("\"RTF Editor - Unbenannt\""))) << qPrintable(window);
}

} // namespace
