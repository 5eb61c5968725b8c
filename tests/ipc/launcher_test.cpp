#include "foundation/folders.h"
#include "foundation/ipc/messagechannel.h"
#include "foundation/ipc/sendmsg.h"
#include "foundation/settings.h"
#include "foundation/ipc/foreignwindow.h"
#include "launcher/appform.h"
#include "launcher/catbt.h"
#include "launcher/velmoramain.h"

#include "peerprocess.h"
#include "scriptedinteraction.h"
#include "x11testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>

#include <QtTest/QTest>

namespace {

QString buttonCaption(const TVelmoraMain &main, const QString &id)
{
    for (const CatBt::Category &category : main.catBt()->categories()) {
        for (const CatBt::Button &button : category.buttons) {
            if (button.hint == id)
                return button.caption;
        }
    }
    return QString();
}

bool processRuns(quint32 pid)
{
    return pid && ::kill(pid_t(pid), 0) == 0;
}

class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDataFolder(dataDir.path() + QLatin1Char('/'));
        SetDocFolder(dataDir.path() + QStringLiteral("/docs/"));
        SetButtonFile(QStringLiteral("setup/_bt_mini.ini"));
    }

    void writeFile(const QString &name, const QByteArray &text)
    {
        const QString path = programDir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }

    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    ScriptedInteraction scripted;
};

} // namespace

TEST_F(LauncherTest, AForeignProgramButtonStartsDocksMarksAndCloses)
{
    const QString title = uniqueName(QStringLiteral("Uhr"));
    writeFile(QStringLiteral("bin/uhr"), "#!/bin/sh\nexec /usr/bin/xclock -title " + title.toUtf8() + '\n');
    writeFile(QStringLiteral("setup/_bt_mini.ini"),
              "@a=Programme,1\r\nacApp_Uhr=Uhr,@XClock:" + title.toUtf8()
                  + ",uhr\r\nacClose=Schlie\xc3\x9f" "en\r\nacApp_Weg=Weg,@XClock,fehlt\r\n");
    auto main = std::make_unique<TVelmoraMain>(programDir.path());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    EXPECT_EQ(buttonCaption(*main, QStringLiteral("acApp_Weg")), QString())
        << "a missing program file builds no button";

    ASSERT_TRUE(main->clickButton(QStringLiteral("acApp_Uhr")));
    auto *host = qobject_cast<TAppForm *>(main->getAppForm(QStringLiteral("acApp_Uhr"), QString()));
    ASSERT_NE(host, nullptr);
    const WId window = host->AppHwd();
    ASSERT_NE(window, 0u) << "the first click starts the program and docks its window";
    EXPECT_EQ(windowParent(window), host->PanelClient()->winId());
    EXPECT_EQ(buttonCaption(*main, QStringLiteral("acApp_Uhr")), QStringLiteral("Uhr *"));
    const quint32 pid = windowProcessId(window);

    ASSERT_TRUE(main->clickButton(QStringLiteral("acApp_Uhr")));
    EXPECT_EQ(host->AppHwd(), window) << "a second click does not start it again";

    ASSERT_TRUE(main->clickButton(QStringLiteral("acClose")));
    EXPECT_TRUE(QTest::qWaitFor([pid] { return !processRuns(pid); }, 5000));
    EXPECT_EQ(buttonCaption(*main, QStringLiteral("acApp_Uhr")), QStringLiteral("Uhr"));

    ASSERT_TRUE(main->clickButton(QStringLiteral("acApp_Uhr")));
    const quint32 again = windowProcessId(host->AppHwd());
    ASSERT_TRUE(processRuns(again));
    main->close();
    EXPECT_TRUE(QTest::qWaitFor([again] { return !processRuns(again); }, 5000))
        << "quitting the launcher closes every hosted program";
}

// The peer program docked by its own button, started by the test so that
// its output can be read.
class HostedPeerTest : public LauncherTest
{
protected:
    void start(const QStringList &options)
    {
        peer = std::make_unique<PeerProcess>(PeerProcess::peerProgram(),
                                             PeerProcess::peerArguments(className, QStringLiteral("Gast")) + options);
        ASSERT_NE(peer->waitForReady(), 0u);
        writeFile(QStringLiteral("setup/_bt_mini.ini"),
                  QStringLiteral("@a=Programme,1\r\nacApp_Gast=Gast,@%1,%2\r\nacClose=Beenden\r\n")
                      .arg(className, PeerProcess::peerProgram())
                      .toUtf8());
        main = std::make_unique<TVelmoraMain>(programDir.path());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        ASSERT_TRUE(main->clickButton(QStringLiteral("acApp_Gast")));
        host = qobject_cast<TAppForm *>(main->getAppForm(QStringLiteral("acApp_Gast"), QString()));
        ASSERT_NE(host, nullptr);
        window = host->AppHwd();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(becomesResponsive(window));
        main->setBtState(QStringLiteral("acApp_Gast"));
        ASSERT_EQ(buttonCaption(*main, QStringLiteral("acApp_Gast")), QStringLiteral("Gast *"));
    }

    int peersRunning() const
    {
        int count = 0;
        for (const TopLevelWindow &found : topLevelWindows())
            count += found.className == className ? 1 : 0;
        return count + (host && host->AppHwd() ? 1 : 0);
    }

    const QString className = uniqueName(QStringLiteral("TGast"));
    std::unique_ptr<PeerProcess> peer;
    std::unique_ptr<TVelmoraMain> main;
    TAppForm *host = nullptr;
    WId window = 0;
};

TEST_F(HostedPeerTest, AProgramThatEndsLateLosesItsMarkWhenItsWindowGoes)
{
    start({QStringLiteral("--close-delay"), QStringLiteral("3500")});
    ASSERT_TRUE(main->clickButton(QStringLiteral("acClose")));
    EXPECT_EQ(buttonCaption(*main, QStringLiteral("acApp_Gast")), QStringLiteral("Gast *"))
        << "it still runs after the close request's wait";
    ASSERT_TRUE(peer->waitForExit(8000));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return buttonCaption(*main, QStringLiteral("acApp_Gast")) == QStringLiteral("Gast"); }, 3000));
    EXPECT_EQ(host->AppHwd(), 0u);
}

TEST_F(HostedPeerTest, AStoppedProgramIsDockedAgainNotStartedAnew)
{
    start({});
    const qint64 pid = peer->processId();
    ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
    ASSERT_TRUE(main->clickButton(QStringLiteral("acApp_Gast")));
    EXPECT_EQ(host->AppHwd(), window);
    EXPECT_EQ(windowParent(window), host->PanelClient()->winId());
    EXPECT_EQ(peersRunning(), 1) << "no second copy";
    ASSERT_EQ(::kill(pid_t(pid), SIGCONT), 0);
    EXPECT_TRUE(becomesResponsive(window));
    QTest::qWait(300);
    EXPECT_EQ(peer->process().state(), QProcess::Running) << "nobody asked it to close";
    EXPECT_TRUE(peer->lastLine("close").isNull());
    main->close();
}

TEST(LauncherMessagesTest, TheMainWindowShowsCopyDataTextsAsInformation)
{
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    SetDataFolder(dataDir.path() + QLatin1Char('/'));
    SetDocFolder(dataDir.path() + QStringLiteral("/docs/"));
    SetButtonFile(QStringLiteral("setup/_bt_mini.ini"));
    ScriptedInteraction scripted;
    TVelmoraMain main(programDir.path());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    scripted.messages.clear(); // what start-up had to say about the missing button file

    EXPECT_EQ(runVelmoraSend({QStringLiteral("--window"), QString::number(main.winId()), QStringLiteral("Hallo")}).exitCode, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripted.messages.size() == 1; }, 5000));
    EXPECT_EQ(scripted.messages.at(0).text, QStringLiteral("Hallo"));
    EXPECT_EQ(scripted.messages.at(0).type, Interaction::DialogType::Information);

    WindowMessage empty = WindowMessage::forText(WindowMessage::CopyData, QStringLiteral("Hallo"), 0);
    qToLittleEndian<quint32>(0, empty.data.data() + 4);
    EXPECT_EQ(MessageChannel::deliver(main.winId(), empty), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripted.messages.size() == 2; }, 5000));
    EXPECT_EQ(scripted.messages.at(1).text, QString()) << "byte count 0 shows an empty message";

    const QString sent = QStringLiteral("Gespeichert: /home/nina/notiz.rtf /n fertig");
    EXPECT_EQ(SendCopyData(main.winId(), 0, sent), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripted.messages.size() == 3; }, 5000));
    EXPECT_EQ(scripted.messages.at(2).text, sent) << "a sent text is shown as it came";

    EXPECT_EQ(SendTextToWindow(main.winId(), QStringLiteral("42"), WindowMessage::Number, 0), 0)
        << "the main window handles copy-data and the go-home request only";
    EXPECT_EQ(SendTextToWindow(main.winId(), QString(), WindowMessage::HomePage, 0), 1)
        << "answered without a web page";
    QTest::qWait(100);
    EXPECT_EQ(scripted.messages.size(), 3) << "only copy-data texts are shown";
}
