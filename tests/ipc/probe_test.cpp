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
    const QString title = uniqueName(QStringLiteral("Probe "));
    PeerProcess peer(PeerProcess::peerProgram(),
                     PeerProcess::peerArguments(uniqueName(QStringLiteral("TProbe")), title));
    const WId window = peer.waitForReady();
    ASSERT_NE(window, 0u);
    ASSERT_NE(waitForWindow(WindowSpec(QString(), title)), 0u);

    EXPECT_TRUE(becomesResponsive(window));
    EXPECT_EQ(probeWindow(window).method, ProbeMethod::Ping);

    signalProcess(peer.processId(), SIGSTOP);
    QElapsedTimer elapsed;
    elapsed.start();
    const ProbeResult stopped = probeWindow(window);
    const qint64 waited = elapsed.elapsed();
    EXPECT_FALSE(stopped.responsive);
    EXPECT_EQ(stopped.method, ProbeMethod::Ping);
    EXPECT_LT(waited, 1000) << "the probe gives up after its limit";

    signalProcess(peer.processId(), SIGCONT);
    EXPECT_TRUE(becomesResponsive(window));

    peer.process().kill();
    ASSERT_TRUE(peer.waitForExit());
    ASSERT_TRUE(QTest::qWaitFor([window] { return !windowExists(window); }, 5000));
    const ProbeResult gone = probeWindow(window);
    EXPECT_FALSE(gone.responsive);
    EXPECT_EQ(gone.method, ProbeMethod::NoWindow);
}

TEST(ProbeTest, WindowsWithoutPingAreJudgedByTheirProcess)
{
    const QString title = uniqueName(QStringLiteral("Terminal "));
    PeerProcess terminal(QStringLiteral("xterm"), {QStringLiteral("-title"), title});
    const WId window = waitForWindow(WindowSpec(QStringLiteral("XTerm"), title));
    ASSERT_NE(window, 0u);

    const ProbeResult live = probeWindow(window);
    EXPECT_TRUE(live.responsive);
    EXPECT_EQ(live.method, ProbeMethod::ProcessState);
    QTest::qWait(100);
    EXPECT_TRUE(windowExists(window)) << "xterm is never pinged: a ping makes it quit";

    signalProcess(terminal.processId(), SIGSTOP);
    EXPECT_FALSE(IsWindowResponsive(window));
    signalProcess(terminal.processId(), SIGCONT);
    EXPECT_TRUE(becomesResponsive(window));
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
