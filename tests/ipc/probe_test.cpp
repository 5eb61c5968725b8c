#include "foundation/ipc/foreignwindow.h"
#include "foundation/ipc/responsiveness.h"
#include "foundation/ipc/windowfinder.h"

#include "peerprocess.h"
#include "x11testsupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWidget>

#include <QtTest/QTest>

#include <csignal>

namespace {

// Sends a signal and waits until the process state shows it.
void signalProcess(qint64 pid, int signal)
{
    ::kill(pid_t(pid), signal);
    QTest::qWait(100);
}

} // namespace

TEST(ProbeTest, QtProgramAnswersThePingUnlessStopped)
{
    PeerProcess peer(PeerProcess::peerProgram(),
                     PeerProcess::peerArguments(uniqueName(QStringLiteral("TProbe")), QStringLiteral("Probe")));
    const WId window = peer.waitForReady();
    ASSERT_NE(window, 0u);
    ASSERT_NE(waitForTopLevelWindow(WindowSpec(QString(), QStringLiteral("Probe"))), 0u);

    const ProbeResult live = probeWindow(window);
    EXPECT_TRUE(live.responsive);
    EXPECT_EQ(live.method, ProbeMethod::Ping);
    EXPECT_TRUE(IsWindowResponsive(window));

    signalProcess(peer.processId(), SIGSTOP);
    QElapsedTimer elapsed;
    elapsed.start();
    const ProbeResult stopped = probeWindow(window);
    const qint64 waited = elapsed.elapsed();
    EXPECT_FALSE(stopped.responsive);
    EXPECT_EQ(stopped.method, ProbeMethod::Ping);
    EXPECT_LT(waited, 1000) << "the probe gives up after its limit";

    signalProcess(peer.processId(), SIGCONT);
    EXPECT_TRUE(IsWindowResponsive(window));

    peer.process().kill();
    ASSERT_TRUE(peer.waitForExit());
    QTest::qWait(50);
    const ProbeResult gone = probeWindow(window);
    EXPECT_FALSE(gone.responsive);
    EXPECT_EQ(gone.method, ProbeMethod::NoWindow);
}

TEST(ProbeTest, WindowsWithoutPingAreJudgedByTheirProcess)
{
    const QString title = uniqueName(QStringLiteral("Terminal "));
    PeerProcess terminal(QStringLiteral("xterm"), {QStringLiteral("-title"), title});
    const WId window = waitForTopLevelWindow(WindowSpec(QStringLiteral("XTerm"), title), 20);
    ASSERT_NE(window, 0u);

    const ProbeResult live = probeWindow(window);
    EXPECT_TRUE(live.responsive);
    EXPECT_EQ(live.method, ProbeMethod::ProcessState);
    QTest::qWait(100);
    EXPECT_TRUE(windowExists(window)) << "xterm is never pinged: a ping makes it quit";

    signalProcess(terminal.processId(), SIGSTOP);
    EXPECT_FALSE(IsWindowResponsive(window));
    signalProcess(terminal.processId(), SIGCONT);
    EXPECT_TRUE(IsWindowResponsive(window));
}

TEST(ProbeTest, NoWindowAndOwnWindows)
{
    EXPECT_FALSE(IsWindowResponsive(0));
    QWidget own;
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    const ProbeResult result = probeWindow(own.winId());
    EXPECT_TRUE(result.responsive);
    EXPECT_EQ(result.method, ProbeMethod::OwnProcess);
}
