#include "launcher/velmoraprogram.h"

#include "foundation/folders.h"
#include "launcher/about/aboutbox.h"
#include "launcher/buttonlist.h"
#include "launcher/launcherforms.h"
#include "launcher/startform.h"
#include "launcher/velmoramain.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

void processFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(Startup, IdentityFoldersSplashAndMainWindowInOrder)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QDir(home.path()).mkpath(QStringLiteral(".config"));
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + QStringLiteral("/Documents")).toLocal8Bit());
    ScriptedInteraction scripted;

    // The shared initialisation derived the folders under the file's name.
    InitFolders();
    EXPECT_FALSE(DataFolder().endsWith(QLatin1String("/Velmora/")));

    std::unique_ptr<TVelmoraMain> main = StartVelmora();
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Velmora"));
    EXPECT_EQ(ProgramName(), QStringLiteral("Velmora"));
    EXPECT_EQ(EditionCode(), QStringLiteral("VLM1-FREE"));
    EXPECT_EQ(EditionLabel(), QStringLiteral("Freeware"));
    EXPECT_TRUE(DataFolder().endsWith(QLatin1String("/Velmora/"))) << qPrintable(DataFolder());
    EXPECT_TRUE(DocFolder().endsWith(QLatin1String("/Velmora/"))) << qPrintable(DocFolder());
    EXPECT_EQ(qEnvironmentVariable("Velmora_Dat"), DataFolder());
    EXPECT_EQ(VelmoraMain(), main.get());
    EXPECT_EQ(AboutBox()->note(), TAboutBox::freeEditionNote().join(QLatin1Char('\n')));
    ASSERT_NE(PathForm(), nullptr);
    ASSERT_NE(ResForm(), nullptr);
    EXPECT_FALSE(main->isVisible());

    // The splash waits for the main window however long start-up takes.
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(Start()->isVisible());
    EXPECT_EQ(Start()->lTitel()->text(), QStringLiteral("Velmora"));
    EXPECT_EQ(Start()->windowTitle(), QStringLiteral(" Please wait..."));
    processFor(350);
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(Start()->isVisible());

    main->show();
    QElapsedTimer elapsed;
    elapsed.start();
    while (Start() && elapsed.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(Start(), nullptr);
    // One timer tick at most, plus the deferred deletion.
    EXPECT_LT(elapsed.elapsed(), 250);

    // A later splash is a fresh one.
    ShowSplash(QStringLiteral("Noch einmal"));
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(Start()->lInfo()->text(), QStringLiteral("Noch einmal"));
    processFor(250);
    EXPECT_EQ(Start(), nullptr);

    // Closing clears the reference at once: the next call builds a fresh splash.
    main->hide();
    ShowSplash();
    Start()->close();
    EXPECT_EQ(Start(), nullptr);
    ShowSplash(QStringLiteral("Neu"));
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(Start()->isVisible());
    EXPECT_EQ(Start()->lInfo()->text(), QStringLiteral("Neu"));

    // A dialog during start-up is not left under the splash.
    QDialog question;
    bool splashGone = false;
    QTimer::singleShot(300, &question, [&] {
        splashGone = Start() == nullptr;
        question.accept();
    });
    question.exec();
    EXPECT_TRUE(splashGone);

    main->close();
    DestroyLauncherForms();
}

} // namespace
