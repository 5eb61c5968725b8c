#include "launcher/appform.h"

#include "foundation/ipc/foreignwindow.h"
#include "foundation/ipc/windowdock.h"

#include "peerprocess.h"
#include "x11testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <csignal>

namespace {

// The launcher's client panel in a main window, with one host form.
class Launcher
{
public:
    Launcher()
    {
        window.setGeometry(40, 40, 800, 600);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(150, 0, 0, 0);
        panelC = new QWidget;
        layout->addWidget(panelC);
        window.show();
        QTest::qWaitForWindowExposed(&window);
        form = new TAppForm;
        form->setObjectName(QStringLiteral("acApp_Uhr"));
        form->setPanel(panelC);
        form->setAct([this](AppHost &, const QString &what) { told.append(what); });
    }
    ~Launcher()
    {
        delete form;
        for (quint32 pid : std::as_const(started))
            ::kill(pid_t(pid), SIGKILL);
    }
    void remember() { started.append(windowProcessId(form->AppHwd())); }

    QWidget window;
    QWidget *panelC = nullptr;
    TAppForm *form = nullptr;
    QStringList told;
    QList<quint32> started;
};

QString clockApp(const QString &title)
{
    return QStringLiteral("@XClock:%1,/usr/bin/xclock -title \"%1\"").arg(title);
}

} // namespace

TEST(AppFormTest, FirstClickStartsAndDocksSecondDoesNotStartAgain)
{
    Launcher launcher;
    const QString title = uniqueName(QStringLiteral("Uhr "));
    launcher.form->exec(clockApp(title));
    launcher.remember();
    const WId window = launcher.form->AppHwd();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(windowParent(window), launcher.form->PanelClient()->winId());
    EXPECT_EQ(launcher.form->parentWidget(), launcher.panelC);
    EXPECT_EQ(launcher.told, QStringList{QStringLiteral("open")});
    const quint32 pid = windowProcessId(window);

    launcher.form->exec(clockApp(title));
    EXPECT_EQ(launcher.form->AppHwd(), window);
    EXPECT_EQ(windowProcessId(window), pid);
    EXPECT_TRUE(launcher.form->Idle());
}

TEST(AppFormTest, ShowFloatsAt20With20AndDocksAgain)
{
    Launcher launcher;
    launcher.form->exec(clockApp(uniqueName(QStringLiteral("Uhr "))));
    launcher.remember();
    const WId window = launcher.form->AppHwd();
    ASSERT_NE(window, 0u);
    const QSize panelSize = launcher.form->PanelClient()->size();

    launcher.form->btShowClick();
    EXPECT_TRUE(launcher.form->AppSelf());
    EXPECT_EQ(windowPosition(window), QPoint(20, 20));
    EXPECT_EQ(windowSize(window), panelSize);

    launcher.form->btShowClick();
    EXPECT_FALSE(launcher.form->AppSelf());
    EXPECT_EQ(windowParent(window), launcher.form->PanelClient()->winId());
    EXPECT_EQ(windowPosition(window), QPoint(0, 0));
}

TEST(AppFormTest, CloseEndsTheProgramAndDestroyingTheFormToo)
{
    Launcher launcher;
    launcher.form->exec(clockApp(uniqueName(QStringLiteral("Uhr "))));
    const WId window = launcher.form->AppHwd();
    ASSERT_NE(window, 0u);
    launcher.told.clear();
    launcher.form->btCloseClick();
    EXPECT_EQ(launcher.form->AppHwd(), 0u);
    EXPECT_FALSE(windowExists(window));
    EXPECT_EQ(launcher.told, QStringList{QStringLiteral("close")});

    launcher.form->exec(QString());
    const WId again = launcher.form->AppHwd();
    ASSERT_NE(again, 0u) << "the stored program starts again";
    launcher.told.clear();
    delete launcher.form;
    EXPECT_TRUE(launcher.told.isEmpty()) << "a host form being freed tells nobody";
    launcher.form = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([again] { return !windowExists(again); }, 8000));
}

TEST(AppFormTest, AMissingProgramStartsNothingAndAWindowlessOneLeavesAnEmptyPanel)
{
    Launcher launcher;
    launcher.form->exec(QStringLiteral("@XClock,/gibt/es/nicht"));
    EXPECT_EQ(launcher.form->AppHwd(), 0u);
    EXPECT_TRUE(launcher.told.isEmpty());

    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("starts"));
    launcher.form->exec(QStringLiteral("@%1,/bin/sh -c \"echo x >> %2\"")
                            .arg(uniqueName(QStringLiteral("TNie")), marker));
    EXPECT_EQ(launcher.form->AppHwd(), 0u);
    EXPECT_EQ(launcher.told, QStringList{QStringLiteral("open")});
    launcher.form->btShowClick();
    QFile starts(marker);
    ASSERT_TRUE(starts.open(QIODevice::ReadOnly));
    EXPECT_EQ(starts.readAll(), "x\nx\n") << "Show tries again";
}

TEST(AppFormTest, SendTextGoesToTheDockedProgram)
{
    Launcher launcher;
    const QString className = uniqueName(QStringLiteral("TGast"));
    launcher.form->exec(QStringLiteral("@%1,%2 --class %1 --title Gast")
                            .arg(className, PeerProcess::peerProgram()));
    launcher.remember();
    ASSERT_NE(launcher.form->AppHwd(), 0u);
    EXPECT_EQ(launcher.form->SendText(QStringLiteral("Hallo")), 1);
    TAppForm empty;
    EXPECT_EQ(empty.SendText(QStringLiteral("Hallo")), 0);
}
