#include "foundation/ipc/windowfinder.h"
#include "foundation/ipc/x11connection.h"

#include "peerprocess.h"
#include "x11testsupport.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include <QtTest/QTest>

namespace {

// A bare window of this test's own connection, without _NET_WM_PID, so the
// own-process rule does not hide it.
class RawWindow
{
public:
    RawWindow(const QByteArray &title, quint16 windowClass, bool map)
    {
        X11Connection *x = X11Connection::privateConnection();
        m_id = xcb_generate_id(x->handle());
        xcb_create_window(x->handle(), XCB_COPY_FROM_PARENT, m_id, x->root(), 0, 0, 50, 50, 0,
                          windowClass, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(x->handle(), XCB_PROP_MODE_REPLACE, m_id, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, title.size(), title.constData());
        if (map)
            xcb_map_window(x->handle(), m_id);
        free(xcb_get_input_focus_reply(x->handle(), xcb_get_input_focus(x->handle()), nullptr));
    }
    ~RawWindow()
    {
        X11Connection *x = X11Connection::privateConnection();
        xcb_destroy_window(x->handle(), m_id);
        x->flush();
    }
    WId id() const { return m_id; }

private:
    xcb_window_t m_id;
};

} // namespace

TEST(WindowFinderTest, FindsAForeignProgramByClassAndOrTitle)
{
    const QString title = uniqueName(QStringLiteral("Uhr "));
    PeerProcess clock(QStringLiteral("xclock"), {QStringLiteral("-title"), title});
    ASSERT_TRUE(clock.started());

    const WId byBoth = waitForWindow(WindowSpec(QStringLiteral("XClock"), title));
    ASSERT_NE(byBoth, 0u);
    EXPECT_EQ(findTopLevelWindow(WindowSpec(QString(), title)), byBoth);
    EXPECT_EQ(findTopLevelWindow(WindowSpec::fromText(QStringLiteral("@XClock:") + title)), byBoth);
    EXPECT_EQ(findTopLevelWindow(WindowSpec(QStringLiteral("XClock"), title + u'x')), 0u);
    EXPECT_EQ(findTopLevelWindow(WindowSpec(QStringLiteral("xclock"), title)), 0u)
        << "the instance part of WM_CLASS is not the class";

    const QList<TopLevelWindow> windows = topLevelWindows();
    const auto found = std::find_if(windows.cbegin(), windows.cend(),
                                    [&](const TopLevelWindow &w) { return w.id == byBoth; });
    ASSERT_NE(found, windows.cend());
    EXPECT_EQ(found->className, QStringLiteral("XClock"));
    EXPECT_EQ(found->processId, quint32(clock.processId()));
}

TEST(WindowFinderTest, FindsAQtProgramByItsApplicationNameNotItsHelperWindows)
{
    const QString className = uniqueName(QStringLiteral("TPeer"));
    const QString title = QStringLiteral("Fenster mit Umlauten: äöü ß");
    PeerProcess peer(PeerProcess::peerProgram(), PeerProcess::peerArguments(className, title));
    const WId ready = peer.waitForReady();
    ASSERT_NE(ready, 0u);

    EXPECT_EQ(waitForWindow(WindowSpec(className, QString())), ready);
    EXPECT_EQ(findTopLevelWindow(WindowSpec(QString(), title)), ready);
    // Qt's unmapped helper windows carry the application name as title.
    EXPECT_EQ(findTopLevelWindow(WindowSpec(QString(), className)), 0u);
}

TEST(WindowFinderTest, SkipsUnmappedInputOnlyAndOwnWindows)
{
    const QByteArray shown = uniqueName(QStringLiteral("Sichtbar")).toLatin1();
    const QByteArray hidden = uniqueName(QStringLiteral("Versteckt")).toLatin1();
    const QByteArray inputOnly = uniqueName(QStringLiteral("NurEingabe")).toLatin1();
    RawWindow shownWindow(shown, XCB_WINDOW_CLASS_INPUT_OUTPUT, true);
    RawWindow hiddenWindow(hidden, XCB_WINDOW_CLASS_INPUT_OUTPUT, false);
    RawWindow inputOnlyWindow(inputOnly, XCB_WINDOW_CLASS_INPUT_ONLY, true);

    EXPECT_EQ(findTopLevelWindow(WindowSpec(QString(), QString::fromLatin1(shown))), shownWindow.id());
    EXPECT_EQ(findTopLevelWindow(WindowSpec(QString(), QString::fromLatin1(hidden))), 0u);
    EXPECT_EQ(findTopLevelWindow(WindowSpec(QString(), QString::fromLatin1(inputOnly))), 0u);

    QWidget own;
    const QString ownTitle = uniqueName(QStringLiteral("Eigenes Fenster"));
    own.setWindowTitle(ownTitle);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    EXPECT_EQ(findTopLevelWindow(WindowSpec(QString(), ownTitle)), 0u);
}

TEST(WindowFinderTest, WaitingKeepsTheEventLoopRunning)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);

    const QString className = uniqueName(QStringLiteral("TSpaet"));
    PeerProcess peer(PeerProcess::peerProgram(), PeerProcess::peerArguments(className, QStringLiteral("Spät")));
    const WId found = waitForWindow(WindowSpec(className, QString()));
    EXPECT_NE(found, 0u);
    const int ticksBefore = ticks;
    EXPECT_EQ(waitForTopLevelWindow(WindowSpec(uniqueName(QStringLiteral("TNie")), QString()), 3, 100), 0u);
    EXPECT_GT(ticks, ticksBefore + 5) << "timers fire while the finder waits";
}
