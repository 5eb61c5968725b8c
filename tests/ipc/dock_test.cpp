#include "foundation/ipc/foreignwindow.h"
#include "foundation/ipc/responsiveness.h"
#include "foundation/ipc/windowdock.h"
#include "foundation/ipc/windowfinder.h"
#include "foundation/ipc/x11connection.h"

#include "peerprocess.h"
#include "x11testsupport.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>

#include <QtTest/QTest>

#include <csignal>

namespace {

// A window laid out like a host form: a strip on top, the panel below.
class Host
{
public:
    Host()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *strip = new QWidget;
        strip->setFixedHeight(29);
        layout->addWidget(strip);
        panel = new QWidget;
        layout->addWidget(panel);
        dock = new WindowDock(panel);
        window->setGeometry(100, 100, 500, 400);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QSize panelSize() const { return panel->size() * panel->devicePixelRatio(); }

    std::unique_ptr<QWidget> window;
    QWidget *panel = nullptr;
    WindowDock *dock = nullptr;
};

// The peer program, its window shown under a title of its own.
class Guest : public PeerProcess
{
public:
    explicit Guest(const QString &title = uniqueName(QStringLiteral("Gast ")))
        : PeerProcess(peerProgram(), peerArguments(uniqueName(QStringLiteral("TGast")), title)),
          window(waitForReady())
    {
        EXPECT_EQ(waitForWindow(WindowSpec(QString(), title)), window);
    }

    const WId window;
};

struct Clock
{
    Clock() : process(QStringLiteral("xclock"), {QStringLiteral("-title"), title})
    {
        window = waitForWindow(WindowSpec(QStringLiteral("XClock"), title));
    }

    QString title = uniqueName(QStringLiteral("Uhr "));
    PeerProcess process;
    WId window = 0;
};

WId rootWindow()
{
    return X11Connection::privateConnection()->root();
}

} // namespace

TEST(WindowDockTest, DockedWindowIsABorderlessChildSizedToThePanel)
{
    Host host;
    Clock clock;
    ASSERT_NE(clock.window, 0u);

    ASSERT_TRUE(host.dock->dock(clock.window));
    EXPECT_EQ(host.dock->state(), WindowDock::State::Docked);
    EXPECT_EQ(windowParent(clock.window), host.panel->winId());
    EXPECT_EQ(windowPosition(clock.window), QPoint(0, 0));
    EXPECT_EQ(windowSize(clock.window), host.panelSize());
    EXPECT_TRUE(isWindowMapped(clock.window));
    EXPECT_EQ(findTopLevelWindow(WindowSpec(QString(), clock.title)), 0u)
        << "a docked window is no top-level window any more";

    host.window->resize(640, 480);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowSize(clock.window) == host.panelSize(); }, 8000));
    EXPECT_EQ(host.panelSize(), QSize(640, 480 - 29));
    EXPECT_EQ(WindowDock::of(host.panel), host.dock);
}

TEST(WindowDockTest, FloatsOutAt20With20ThePanelsSizeAndComesBack)
{
    Host host;
    Clock clock;
    ASSERT_TRUE(host.dock->dock(clock.window));

    host.dock->floatOut();
    EXPECT_EQ(host.dock->state(), WindowDock::State::Floating);
    EXPECT_EQ(windowParent(clock.window), rootWindow());
    EXPECT_EQ(windowPosition(clock.window), QPoint(20, 20));
    EXPECT_EQ(windowSize(clock.window), host.panelSize());
    EXPECT_EQ(waitForWindow(WindowSpec(QString(), clock.title)), clock.window);

    host.window->resize(300, 300);
    QTest::qWait(50);
    EXPECT_EQ(windowSize(clock.window), QSize(500, 400 - 29)) << "a floating window keeps its size";

    ASSERT_TRUE(host.dock->redock());
    EXPECT_EQ(windowParent(clock.window), host.panel->winId());
    EXPECT_EQ(windowPosition(clock.window), QPoint(0, 0));
    EXPECT_EQ(windowSize(clock.window), host.panelSize());
}

TEST(WindowDockTest, TheClientLearnsItsScreenPosition)
{
    Host host;
    Guest guest;
    const WId window = guest.window;

    const auto expected = [&]() -> QByteArray {
        const QPoint origin = host.panel->mapToGlobal(QPoint(0, 0));
        const QSize size = host.panelSize();
        return QByteArray::number(origin.x()) + ' ' + QByteArray::number(origin.y()) + ' '
            + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height());
    };
    ASSERT_TRUE(host.dock->dock(window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return guest.lastLine("geometry") == expected(); }, 8000))
        << guest.lastLine("geometry").constData() << " != " << expected().constData();

    host.window->move(180, 150);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guest.lastLine("geometry") == expected(); }, 8000))
        << guest.lastLine("geometry").constData() << " != " << expected().constData();

    host.dock->floatOut();
    EXPECT_TRUE(QTest::qWaitFor([&] { return guest.lastLine("geometry").startsWith("20 20 "); }, 8000))
        << guest.lastLine("geometry").constData();
}

TEST(WindowDockTest, TheHostFormItselfCanBeDockedIntoAnotherWindow)
{
    Host host;
    Guest guest;
    const WId window = guest.window;
    ASSERT_TRUE(host.dock->dock(window));

    QWidget launcher;
    launcher.setGeometry(50, 60, 700, 500);
    auto *layout = new QVBoxLayout(&launcher);
    layout->setContentsMargins(120, 0, 0, 0);
    auto *clientPanel = new QWidget;
    layout->addWidget(clientPanel);
    launcher.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));
    auto *form = host.window.release();
    form->setParent(clientPanel);
    (new QVBoxLayout(clientPanel))->addWidget(form);
    form->show();
    QTest::qWait(100);

    EXPECT_TRUE(windowExists(window));
    EXPECT_EQ(windowParent(window), host.panel->winId());
    EXPECT_EQ(windowSize(window), host.panelSize());
    const auto expected = [&]() -> QByteArray {
        const QPoint origin = host.panel->mapToGlobal(QPoint(0, 0));
        return QByteArray::number(origin.x()) + ' ' + QByteArray::number(origin.y());
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return guest.lastLine("geometry").startsWith(expected()); }, 8000))
        << guest.lastLine("geometry").constData() << " != " << expected().constData();
    launcher.move(90, 70);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guest.lastLine("geometry").startsWith(expected()); }, 8000))
        << guest.lastLine("geometry").constData() << " != " << expected().constData();
}

TEST(WindowDockTest, DockedWindowGetsTheFocusWithThePanel)
{
    Host host;
    Guest guest(uniqueName(QStringLiteral("Fokus ")));
    const WId window = guest.window;
    ASSERT_TRUE(host.dock->dock(window));

    host.window->activateWindow();
    host.panel->setFocus();
    X11Connection *x = X11Connection::privateConnection();
    const auto focus = [x] {
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(x->handle(), xcb_get_input_focus(x->handle()), nullptr);
        const WId window = reply ? reply->focus : 0;
        free(reply);
        return window;
    };
    // A loaded machine may take a while to activate the host window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focus() == window; }, 8000));
}

TEST(WindowDockTest, TheWindowOutlivesItsHost)
{
    Clock clock;
    {
        Host host;
        ASSERT_TRUE(host.dock->dock(clock.window));
    }
    QTest::qWait(50);
    EXPECT_TRUE(windowExists(clock.window));
    EXPECT_EQ(windowParent(clock.window), rootWindow());
    EXPECT_EQ(waitForWindow(WindowSpec(QString(), clock.title)), clock.window);
}

TEST(WindowDockTest, TheSaveSetKeepsTheWindowWhenTheHostIsKilled)
{
    Clock clock;
    PeerProcess host(PeerProcess::peerProgram(),
                     {QStringLiteral("--title"), uniqueName(QStringLiteral("Wirt ")),
                      QStringLiteral("--dock"), clock.title});
    ASSERT_EQ(host.waitForLine("docked").toULongLong(), clock.window);
    ASSERT_NE(windowParent(clock.window), rootWindow());

    ::kill(pid_t(host.processId()), SIGKILL);
    ASSERT_TRUE(host.waitForExit());
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowParent(clock.window) == rootWindow(); }, 8000));
    EXPECT_TRUE(isWindowMapped(clock.window));
    EXPECT_EQ(clock.process.process().state(), QProcess::Running);
}

TEST(WindowDockTest, ClosingAsksTheProgramToEnd)
{
    const QString xtermTitle = uniqueName(QStringLiteral("Terminal "));
    struct Program
    {
        QString name;
        QStringList arguments;
        WindowSpec spec;
    } programs[] = {
        {QStringLiteral("xclock"), {QStringLiteral("-title"), xtermTitle + u'U'},
         WindowSpec(QStringLiteral("XClock"), xtermTitle + u'U')},
        {QStringLiteral("xterm"), {QStringLiteral("-title"), xtermTitle},
         WindowSpec(QStringLiteral("XTerm"), xtermTitle)},
        {PeerProcess::peerProgram(), PeerProcess::peerArguments(QStringLiteral("TSchluss"), xtermTitle + u'Q'),
         WindowSpec(QString(), xtermTitle + u'Q')},
    };
    for (const Program &program : programs) {
        Host host;
        PeerProcess process(program.name, program.arguments);
        const WId window = waitForWindow(program.spec);
        ASSERT_NE(window, 0u) << qPrintable(program.name);
        ASSERT_TRUE(host.dock->dock(window));

        EXPECT_TRUE(host.dock->closeWindow()) << qPrintable(program.name);
        EXPECT_EQ(host.dock->window(), 0u);
        EXPECT_TRUE(process.waitForExit()) << qPrintable(program.name);
    }
}

TEST(WindowDockTest, AProgramMayHideItsWindowOrRefuseToClose)
{
    const QString title = uniqueName(QStringLiteral("Versteckt "));
    {
        Host host;
        PeerProcess hiding(PeerProcess::peerProgram(),
                           PeerProcess::peerArguments(QStringLiteral("THide"), title)
                               << QStringLiteral("--hide-on-close"));
        const WId window = hiding.waitForReady();
        ASSERT_EQ(waitForWindow(WindowSpec(QString(), title)), window);
        ASSERT_TRUE(host.dock->dock(window));

        EXPECT_TRUE(host.dock->closeWindow());
        EXPECT_EQ(host.dock->window(), 0u);
        EXPECT_TRUE(windowExists(window));
        EXPECT_EQ(windowParent(window), rootWindow()) << "let go, so the host's end cannot destroy it";
        EXPECT_FALSE(isWindowMapped(window)) << "and not shown again";
        EXPECT_EQ(hiding.process().state(), QProcess::Running);
    }
    {
        Host host;
        PeerProcess refusing(PeerProcess::peerProgram(),
                             PeerProcess::peerArguments(QStringLiteral("TRefuse"), title + u'2')
                                 << QStringLiteral("--refuse-close"));
        const WId window = refusing.waitForReady();
        ASSERT_EQ(waitForWindow(WindowSpec(QString(), title + u'2')), window);
        ASSERT_TRUE(host.dock->dock(window));

        EXPECT_FALSE(host.dock->closeWindow(300));
        EXPECT_FALSE(refusing.waitForLine("close").isNull());
        EXPECT_EQ(host.dock->window(), window);
        EXPECT_EQ(host.dock->state(), WindowDock::State::Docked);
        EXPECT_EQ(windowParent(window), host.panel->winId());
    }
}

TEST(WindowDockTest, AWindowDestroyedByItsProgramIsForgotten)
{
    Host host;
    Clock clock;
    ASSERT_TRUE(host.dock->dock(clock.window));
    QSignalSpy destroyed(host.dock, &WindowDock::windowDestroyed);

    clock.process.process().kill();
    EXPECT_TRUE(destroyed.wait(3000));
    EXPECT_EQ(host.dock->state(), WindowDock::State::Empty);
    EXPECT_EQ(host.dock->window(), 0u);
    EXPECT_TRUE(host.dock->closeWindow());
    EXPECT_FALSE(host.dock->dock(clock.window));
}

namespace {

// Other suites may run the same programs on the display: the window is the
// one of the process started here.
WId waitForWindowOf(const PeerProcess &process, const QString &className)
{
    WId found = 0;
    QTest::qWaitFor(
        [&] {
            const QList<TopLevelWindow> windows = topLevelWindows();
            for (const TopLevelWindow &window : windows) {
                if (window.className == className && window.processId == quint32(process.processId()))
                    found = window.id;
            }
            return found != 0;
        },
        10000);
    return found;
}

} // namespace

TEST(WindowDockTest, TheSuitesOwnEditorsAreHostedLikeAnyProgram)
{
    const QString programs = qEnvironmentVariable("VELMORA_PROGRAM_DIR") + QStringLiteral("/bin/");
    const struct
    {
        const char *program;
        const char *className;
    } editors[] = {{"editor", "TEditorMain"}, {"scrivane", "TRtfMain"}};
    for (const auto &editor : editors) {
        Host host;
        PeerProcess process(programs + QLatin1String(editor.program), {});
        ASSERT_TRUE(process.started()) << editor.program;
        const WId window = waitForWindowOf(process, QLatin1String(editor.className));
        ASSERT_NE(window, 0u) << editor.program;

        ASSERT_TRUE(host.dock->dock(window));
        EXPECT_EQ(windowParent(window), host.panel->winId());
        EXPECT_EQ(windowSize(window), host.panelSize());
        EXPECT_TRUE(becomesResponsive(window)) << editor.program;
        EXPECT_EQ(probeWindow(window).method, ProbeMethod::Ping);

        EXPECT_TRUE(host.dock->closeWindow()) << editor.program;
        EXPECT_TRUE(process.waitForExit()) << editor.program;
    }
}
