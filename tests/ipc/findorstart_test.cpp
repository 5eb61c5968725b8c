#include "foundation/ipc/findorstartwindow.h"
#include "foundation/ipc/foreignwindow.h"
#include "foundation/ipc/windowdock.h"

#include "peerprocess.h"
#include "x11testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <csignal>

namespace {

// Programs started detached are ended through their windows' process ids.
class Started
{
public:
    ~Started()
    {
        for (quint32 pid : std::as_const(m_pids))
            ::kill(pid_t(pid), SIGKILL);
    }
    void add(WId window)
    {
        if (const quint32 pid = windowProcessId(window))
            m_pids.append(pid);
    }

private:
    QList<quint32> m_pids;
};

struct Panel
{
    Panel()
    {
        widget.resize(400, 300);
        widget.show();
        QTest::qWaitForWindowExposed(&widget);
    }
    QWidget widget;
};

// A freshly started program has half a second to show its window; on a
// loaded test machine it may need longer, and is then found by a second call
// without a program.
WId findOrStart(const QString &specification, QWidget *panel, const QString &program)
{
    const WId window = FindOrStartWindow(specification, panel, program);
    if (window)
        return window;
    waitForWindow(WindowSpec::fromText(specification));
    return FindOrStartWindow(specification, panel, QString());
}

} // namespace

TEST(FindOrStartWindowTest, StartsADockedProgramFromItsCommandLine)
{
    Started started;
    Panel panel;
    const QString title = uniqueName(QStringLiteral("Uhr mit Leerzeichen "));
    const QString program = QStringLiteral("/usr/bin/xclock -title \"%1\"").arg(title);
    const WId window = findOrStart(QStringLiteral("@XClock:") + title, &panel.widget, program);
    started.add(window);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(windowParent(window), panel.widget.winId());
    EXPECT_EQ(WindowDock::of(&panel.widget)->window(), window);
}

TEST(FindOrStartWindowTest, ARunningProgramIsNotStartedAgain)
{
    const QString title = uniqueName(QStringLiteral("Uhr "));
    PeerProcess clock(QStringLiteral("xclock"), {QStringLiteral("-title"), title});
    ASSERT_NE(waitForWindow(WindowSpec(QString(), title)), 0u);
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("gestartet"));
    Panel panel;

    const WId window = FindOrStartWindow(title, &panel.widget,
                                         QStringLiteral("/usr/bin/touch ") + marker);
    EXPECT_NE(window, 0u);
    EXPECT_EQ(windowProcessId(window), quint32(clock.processId()));
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(FindOrStartWindowTest, WithoutAPanelTheWindowIsAskedToClose)
{
    const QString title = uniqueName(QStringLiteral("Uhr "));
    PeerProcess clock(QStringLiteral("xclock"), {QStringLiteral("-title"), title});
    ASSERT_NE(waitForWindow(WindowSpec(QString(), title)), 0u);
    EXPECT_NE(FindOrStartWindow(QStringLiteral("@XClock:") + title, nullptr, QString()), 0u);
    EXPECT_TRUE(clock.waitForExit());
}

TEST(FindOrStartWindowTest, NoWindowWhenNothingStartsOrShows)
{
    Panel panel;
    const QString spec = QStringLiteral("@") + uniqueName(QStringLiteral("TNie"));
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(FindOrStartWindow(spec, &panel.widget, QStringLiteral("/gibt/es/nicht")), 0u);
    EXPECT_LT(elapsed.elapsed(), 400) << "a program that cannot start is not waited for";
    EXPECT_EQ(FindOrStartWindow(spec, &panel.widget, QString()), 0u);
    EXPECT_EQ(FindOrStartWindow(spec, &panel.widget, QStringLiteral("   ")), 0u);

    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("lief"));
    EXPECT_EQ(FindOrStartWindow(spec, &panel.widget, QStringLiteral("/usr/bin/touch ") + marker), 0u);
    EXPECT_TRUE(QFileInfo::exists(marker)) << "started, but it shows no window";
    EXPECT_EQ(WindowDock::of(&panel.widget)->state(), WindowDock::State::Empty);
}

TEST(FindOrStart, ShellTargetsKeepTheirInnerAtSigns)
{
    EXPECT_EQ(ShellTarget(QStringLiteral("@mailto:support@example.invalid")),
              QStringLiteral("mailto:support@example.invalid"));
    EXPECT_EQ(ShellTarget(QStringLiteral("@/home/nina/Briefe")), QStringLiteral("/home/nina/Briefe"));
    EXPECT_EQ(ShellTarget(QStringLiteral("xclock -digital")), QString());
}
