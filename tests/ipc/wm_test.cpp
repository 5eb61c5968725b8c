// Finding, docking and floating under a window manager: this suite runs on
// a display of its own and starts openbox there.
#include "foundation/ipc/foreignwindow.h"
#include "foundation/ipc/responsiveness.h"
#include "foundation/ipc/windowdock.h"
#include "foundation/ipc/windowfinder.h"
#include "foundation/ipc/x11connection.h"

#include "peerprocess.h"
#include "x11testsupport.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

#include <QtTest/QTest>

#include <memory>

namespace {

bool windowManagerRuns()
{
    X11Connection *x = X11Connection::privateConnection();
    return !x->property(x->root(), x->atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).isEmpty();
}

class WindowManager : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_process = std::make_unique<PeerProcess>(QStringLiteral("openbox"),
                                                  QStringList{QStringLiteral("--sm-disable")});
        ASSERT_TRUE(QTest::qWaitFor(windowManagerRuns, 10000)) << "openbox did not start";
        // The manager runs once it frames a window; map requests made while
        // it still starts up are lost, so the probe is mapped again until then.
        X11Connection *x = X11Connection::privateConnection();
        const xcb_window_t probe = xcb_generate_id(x->handle());
        xcb_create_window(x->handle(), XCB_COPY_FROM_PARENT, probe, x->root(), 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        bool framed = false;
        for (int attempt = 0; attempt < 20 && !framed; ++attempt) {
            xcb_unmap_window(x->handle(), probe);
            xcb_map_window(x->handle(), probe);
            x->flush();
            framed = QTest::qWaitFor([probe] { return isWindowManaged(probe); }, 500);
        }
        xcb_destroy_window(x->handle(), probe);
        x->flush();
        ASSERT_TRUE(framed) << "openbox frames no window";
    }
    void TearDown() override { m_process.reset(); }

private:
    std::unique_ptr<PeerProcess> m_process;
};

const auto *windowManager = ::testing::AddGlobalTestEnvironment(new WindowManager);

// Waits until the manager frames window; a map request it missed (seen
// under heavy load) is made once more each second, as a user would show the
// window again.
bool becomesManaged(WId window, int seconds = 8)
{
    X11Connection *x = X11Connection::privateConnection();
    for (int attempt = 0; attempt < seconds; ++attempt) {
        if (QTest::qWaitFor([window] { return isWindowManaged(window); }, 1000))
            return true;
        xcb_map_window(x->handle(), xcb_window_t(window));
        x->flush();
    }
    return false;
}

WId rootWindow()
{
    return X11Connection::privateConnection()->root();
}

class ManagedClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = waitForWindow(WindowSpec(QStringLiteral("XClock"), title));
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(becomesManaged(window));

        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new QWidget;
        layout->addWidget(panel);
        dock = new WindowDock(panel);
        host->resize(480, 360);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    QSize panelSize() const { return panel->size() * panel->devicePixelRatio(); }

    // The clock ends before its host lets go of it: openbox may lose track of
    // a window it is just taking over when the window dies at once.
    std::unique_ptr<QWidget> host;
    QWidget *panel = nullptr;
    WindowDock *dock = nullptr;
    QString title = uniqueName(QStringLiteral("Uhr "));
    PeerProcess clock{QStringLiteral("xclock"), {QStringLiteral("-title"), title}};
    WId window = 0;
};

} // namespace

TEST_F(ManagedClock, TheFinderReturnsTheClientInsideTheFrame)
{
    const WId frame = windowParent(window);
    EXPECT_NE(frame, rootWindow()) << "openbox frames its clients";
    EXPECT_EQ(findTopLevelWindow(WindowSpec(QStringLiteral("XClock"), QString())), window);
}

TEST_F(ManagedClock, AMinimisedWindowIsFoundAndDocked)
{
    X11Connection *x = X11Connection::privateConnection();
    constexpr quint32 iconicState = 3;
    const quint32 data[5] = {iconicState, 0, 0, 0, 0};
    ASSERT_TRUE(x->sendClientMessage(x->root(), xcb_window_t(window), x->atom("WM_CHANGE_STATE"),
                                     data,
                                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT
                                         | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY));
    const xcb_atom_t wmState = x->atom("WM_STATE");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<quint32> state = x->property32(xcb_window_t(window), wmState, wmState);
            return !state.isEmpty() && state.first() == iconicState;
        },
        3000));
    // The manager may animate the minimising first.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !isWindowMapped(windowParent(window)); }, 8000));

    EXPECT_EQ(findTopLevelWindow(WindowSpec(QStringLiteral("XClock"), title)), window);
    ASSERT_TRUE(dock->dock(window));
    EXPECT_EQ(windowParent(window), panel->winId());
    EXPECT_TRUE(isWindowMapped(window));
    EXPECT_FALSE(isWindowManaged(window));
}

TEST_F(ManagedClock, DockingWithdrawsTheWindowFromTheManager)
{
    ASSERT_TRUE(dock->dock(window));
    EXPECT_EQ(windowParent(window), panel->winId());
    EXPECT_FALSE(isWindowManaged(window));
    EXPECT_EQ(windowSize(window), panelSize());
    QTest::qWait(200);
    EXPECT_EQ(windowParent(window), panel->winId()) << "the manager leaves a docked window alone";
    EXPECT_TRUE(isWindowMapped(window));
}

TEST_F(ManagedClock, FloatingGetsAFrameAndDockingAgainRemovesIt)
{
    ASSERT_TRUE(dock->dock(window));
    dock->floatOut();
    ASSERT_TRUE(becomesManaged(window));
    const WId frame = windowParent(window);
    EXPECT_NE(frame, rootWindow());
    EXPECT_EQ(windowParent(frame), rootWindow());
    EXPECT_EQ(windowSize(window), panelSize());
    const QPoint origin = windowRootPosition(window);
    EXPECT_GE(origin.x(), 20);
    EXPECT_GE(origin.y(), 20);
    EXPECT_LT(origin.x(), 20 + 40);
    EXPECT_LT(origin.y(), 20 + 60) << "the frame's corner stands at (20, 20)";

    ASSERT_TRUE(dock->redock());
    EXPECT_EQ(windowParent(window), panel->winId());
    EXPECT_FALSE(isWindowManaged(window));
    EXPECT_EQ(windowPosition(window), QPoint(0, 0));
    EXPECT_EQ(windowSize(window), panelSize());
}

TEST_F(ManagedClock, ClosingAndProbingWorkUnderTheManager)
{
    ASSERT_TRUE(dock->dock(window));
    EXPECT_TRUE(IsWindowResponsive(window));
    EXPECT_TRUE(dock->closeWindow());
    EXPECT_TRUE(clock.waitForExit());
}

TEST(ManagedQtProgram, AnswersThePingAndTakesTheFocusWhenDocked)
{
    const QString title = uniqueName(QStringLiteral("Gast "));
    PeerProcess guest(PeerProcess::peerProgram(),
                      PeerProcess::peerArguments(uniqueName(QStringLiteral("TGast")), title));
    const WId window = guest.waitForReady();
    ASSERT_EQ(waitForWindow(WindowSpec(QString(), title)), window);
    EXPECT_TRUE(becomesResponsive(window));
    EXPECT_EQ(probeWindow(window).method, ProbeMethod::Ping);

    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *panel = new QWidget;
    layout->addWidget(panel);
    WindowDock dock(panel);
    host.resize(400, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    ASSERT_TRUE(dock.dock(window));
    panel->setFocus();
    X11Connection *x = X11Connection::privateConnection();
    const auto focus = [x] {
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(x->handle(), xcb_get_input_focus(x->handle()), nullptr);
        const WId focused = reply ? reply->focus : 0;
        free(reply);
        return focused;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return focus() == window; }, 8000));
    EXPECT_TRUE(becomesResponsive(window)) << "a docked Qt program answers the ping";
}

TEST(ManagedQtProgram, AWindowItsProgramHidIsNotFound)
{
    const QString className = uniqueName(QStringLiteral("TVersteckt"));
    // Under a full test run openbox now and then never frames the window that
    // follows a docked one; the program is started again then, as the
    // subject here is what happens once it is managed.
    std::unique_ptr<PeerProcess> guest;
    WId window = 0;
    for (int attempt = 0; attempt < 3 && !window; ++attempt) {
        guest = std::make_unique<PeerProcess>(PeerProcess::peerProgram(),
                                              PeerProcess::peerArguments(className, QStringLiteral("Versteckt"))
                                                  << QStringLiteral("--hide-on-close"));
        window = guest->waitForReady();
        ASSERT_NE(window, 0u);
        if (!becomesManaged(window, 3)) {
            guest.reset();
            window = 0;
        }
    }
    ASSERT_NE(window, 0u) << "openbox frames none of three windows";
    const WindowSpec spec(className, QString());
    ASSERT_EQ(waitForWindow(spec), window);

    EXPECT_TRUE(closeWindow(window));
    EXPECT_TRUE(windowExists(window));
    ASSERT_TRUE(QTest::qWaitFor([window] { return !isWindowManaged(window); }, 8000));
    EXPECT_EQ(findTopLevelWindow(spec), 0u);
}
