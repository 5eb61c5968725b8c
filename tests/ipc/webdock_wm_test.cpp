// The web page as the program velmora-web, docked by the launcher under the
// suite's window manager: a docked program keeps its window while the web
// page comes and goes, the go-home request reaches the web page through the
// launcher's window, and a killed web program leaves the launcher running.
#include "foundation/folders.h"
#include "foundation/ipc/foreignwindow.h"
#include "foundation/ipc/x11connection.h"
#include "foundation/settings.h"
#include "launcher/appform.h"
#include "launcher/buttonlist.h"
#include "launcher/launcherforms.h"
#include "launcher/velmoramain.h"
#include "launcher/webhost.h"

#include "../web/httptestserver.h"
#include "peerprocess.h"
#include "scriptedinteraction.h"
#include "x11testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <signal.h>

namespace {

class WebProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        SetDataFolder(data.path() + QLatin1Char('/'));
        SetDocFolder(data.path() + QStringLiteral("/docs/"));
        SetButtonFile(QStringLiteral("setup/_bt_mini.ini"));
        QDir(program.path()).mkpath(QStringLiteral("setup"));
        QDir(program.path()).mkpath(QStringLiteral("bin"));
        // The launcher starts the web program from its own bin/.
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("VELMORA_PROGRAM_DIR") + QStringLiteral("/bin/velmora-web"),
                                program.filePath(QStringLiteral("bin/velmora-web"))));
        peer = std::make_unique<PeerProcess>(PeerProcess::peerProgram(),
                                             PeerProcess::peerArguments(className, QStringLiteral("Gast")));
        ASSERT_NE(peer->waitForReady(), 0u);
        QFile file(program.filePath(QStringLiteral("setup/_bt_mini.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("@a=Alles,1\r\nacApp_Gast=Gast,@%1,%2\r\nacWeb=Web,%3\r\nacText=Texte\r\n")
                       .arg(className, PeerProcess::peerProgram(), server.url(QStringLiteral("/start")))
                       .toUtf8());
    }

    void TearDown() override { DestroyLauncherForms(); }

    std::unique_ptr<TVelmoraMain> startLauncher()
    {
        auto launcher = std::make_unique<TVelmoraMain>(program.path());
        launcher->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(launcher.get()));
        return launcher;
    }

    // The web program asked the server for path, count times in all.
    bool asked(const QString &path, int count = 1)
    {
        return QTest::qWaitFor([&] { return server.paths().count(path) >= count; }, 30000);
    }

    TWebHost *webHost(TVelmoraMain &main) { return qobject_cast<TWebHost *>(main.LastForm()); }

    // The window is still the one docked into its host, and keys reach it.
    void expectDockedAndTyped(TVelmoraMain &main, WId window, const char *when)
    {
        auto *host = qobject_cast<TAppForm *>(main.getAppForm(QStringLiteral("acApp_Gast"), QString()));
        ASSERT_NE(host, nullptr) << when;
        ASSERT_TRUE(windowExists(window)) << when;
        EXPECT_EQ(host->AppHwd(), window) << when;
        EXPECT_EQ(windowParent(window), host->PanelClient()->winId()) << when;
        EXPECT_TRUE(isWindowMapped(window)) << when;
    }

    HttpTestServer server;
    const QString className = uniqueName(QStringLiteral("TGast"));
    QTemporaryDir program;
    QTemporaryDir data;
    ScriptedInteraction scripted;
    std::unique_ptr<PeerProcess> peer;
};

TEST_F(WebProgramTest, ADockedProgramKeepsItsWindowWhileTheWebProgramComesAndGoes)
{
    const std::unique_ptr<TVelmoraMain> launcher = startLauncher();
    TVelmoraMain &main = *launcher;
    ASSERT_TRUE(main.clickButton(QStringLiteral("acApp_Gast")));
    auto *host = qobject_cast<TAppForm *>(main.getAppForm(QStringLiteral("acApp_Gast"), QString()));
    ASSERT_NE(host, nullptr);
    const WId window = host->AppHwd();
    ASSERT_NE(window, 0u);
    expectDockedAndTyped(main, window, "docked");

    ASSERT_TRUE(main.clickButton(QStringLiteral("acWeb")));
    TWebHost *web = webHost(main);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->parentWidget(), main.PanelC());
    ASSERT_TRUE(asked(QStringLiteral("/start"))) << qPrintable(scripted.lastText());
    const WId webWindow = web->webWindow();
    ASSERT_NE(webWindow, 0u);
    EXPECT_TRUE(isWindowMapped(webWindow));

    ASSERT_TRUE(main.clickButton(QStringLiteral("acApp_Gast")));
    expectDockedAndTyped(main, window, "after the web page");
    for (const char *id : {"acText", "acWeb", "acApp_Gast"})
        ASSERT_TRUE(main.clickButton(QString::fromLatin1(id)));
    expectDockedAndTyped(main, window, "after the pages in turn");
    EXPECT_EQ(web->webWindow(), webWindow) << "the web program runs on, not started again";
    EXPECT_TRUE(scripted.messages.isEmpty()) << qPrintable(scripted.lastText());
    main.close();
}

// Another program sends the go-home request to the launcher's window, which
// hands it on to the web program.
TEST_F(WebProgramTest, TheGoHomeRequestReachesTheWebProgramThroughTheLauncher)
{
    WriteIniValue(QString(), QStringLiteral("Homepage"), server.url(QStringLiteral("/home")));
    const std::unique_ptr<TVelmoraMain> launcher = startLauncher();
    TVelmoraMain &main = *launcher;
    const QStringList goHome = {QStringLiteral("--window"), QString::number(main.winId()),
                                QStringLiteral("--message"), QStringLiteral("0x1400")};
    EXPECT_EQ(runVelmoraSend(goHome).exitCode, 0) << "answered before the web page exists";
    QTest::qWait(100);
    EXPECT_TRUE(scripted.messages.isEmpty()) << qPrintable(scripted.lastText());

    ASSERT_TRUE(main.clickButton(QStringLiteral("acWeb")));
    ASSERT_TRUE(asked(QStringLiteral("/start")));
    ASSERT_TRUE(main.clickButton(QStringLiteral("acText")));
    EXPECT_EQ(runVelmoraSend(goHome).exitCode, 0);
    EXPECT_TRUE(asked(QStringLiteral("/home")));
    EXPECT_TRUE(scripted.messages.isEmpty()) << qPrintable(scripted.lastText());
    main.close();
}

TEST_F(WebProgramTest, AKilledWebProgramIsSaidAndStartsAgain)
{
    const std::unique_ptr<TVelmoraMain> launcher = startLauncher();
    TVelmoraMain &main = *launcher;
    ASSERT_TRUE(main.clickButton(QStringLiteral("acWeb")));
    TWebHost *web = webHost(main);
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(asked(QStringLiteral("/start")));
    ASSERT_GT(web->processId(), 0);
    ::kill(pid_t(web->processId()), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scripted.messages.isEmpty(); }, 10000));
    EXPECT_TRUE(scripted.lastText().startsWith(QStringLiteral("Die Webseite wurde unerwartet beendet.")))
        << qPrintable(scripted.lastText());
    EXPECT_TRUE(main.isVisible());

    // The next click on the button starts it again and goes to the address.
    ASSERT_TRUE(main.clickButton(QStringLiteral("acText")));
    ASSERT_TRUE(main.clickButton(QStringLiteral("acWeb")));
    EXPECT_TRUE(asked(QStringLiteral("/start"), 2));
    EXPECT_NE(web->webWindow(), 0u);
    main.close();
}

TEST_F(WebProgramTest, AMissingWebProgramIsSaid)
{
    ASSERT_TRUE(QFile::remove(program.filePath(QStringLiteral("bin/velmora-web"))));
    const std::unique_ptr<TVelmoraMain> launcher = startLauncher();
    TVelmoraMain &main = *launcher;
    ASSERT_TRUE(main.clickButton(QStringLiteral("acWeb")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scripted.messages.isEmpty(); }, 5000));
    EXPECT_TRUE(scripted.lastText().contains(QStringLiteral("bin/velmora-web fehlt."))) << qPrintable(scripted.lastText());
    EXPECT_TRUE(main.clickButton(QStringLiteral("acText")));
    main.close();
}

} // namespace
