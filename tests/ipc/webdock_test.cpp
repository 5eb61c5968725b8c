// A foreign program docked into the launcher while the web page comes and
// goes: the web engine's surface must not take the program's window with it.
#include "foundation/folders.h"
#include "foundation/ipc/foreignwindow.h"
#include "foundation/ipc/x11connection.h"
#include "foundation/settings.h"
#include "launcher/appform.h"
#include "launcher/buttonlist.h"
#include "launcher/launcherforms.h"
#include "launcher/velmoramain.h"
#include "launcher/velmoraprogram.h"
#include "web/browser/webform.h"

#include "peerprocess.h"
#include "scriptedinteraction.h"
#include "x11testsupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <cstdlib>

namespace {

xcb_keycode_t keycodeOf(X11Connection &x, xcb_keysym_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(x.handle());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        x.handle(), xcb_get_keyboard_mapping(x.handle(), setup->min_keycode, quint8(count)), nullptr);
    xcb_keycode_t result = 0;
    if (mapping) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int i = 0; i < count * mapping->keysyms_per_keycode && !result; ++i) {
            if (syms[i] == keysym)
                result = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
        }
        std::free(mapping);
    }
    return result;
}

// A key as the X server hands it to the window that has the focus.
void typeInto(WId window)
{
    X11Connection *x = X11Connection::privateConnection();
    xcb_key_press_event_t event = {};
    event.response_type = XCB_KEY_PRESS;
    event.detail = keycodeOf(*x, 'a');
    event.root = x->root();
    event.event = xcb_window_t(window);
    event.same_screen = 1;
    event.time = XCB_CURRENT_TIME;
    xcb_send_event(x->handle(), false, xcb_window_t(window), XCB_EVENT_MASK_KEY_PRESS,
                   reinterpret_cast<const char *>(&event));
    x->flush();
}

class WebDockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDataFolder(data.path() + QLatin1Char('/'));
        SetDocFolder(data.path() + QStringLiteral("/docs/"));
        SetButtonFile(QStringLiteral("setup/_bt_mini.ini"));
        QDir(program.path()).mkpath(QStringLiteral("setup"));
        peer = std::make_unique<PeerProcess>(PeerProcess::peerProgram(),
                                             PeerProcess::peerArguments(className, QStringLiteral("Gast")));
        ASSERT_NE(peer->waitForReady(), 0u);
        QFile file(program.filePath(QStringLiteral("setup/_bt_mini.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("@a=Alles,1\r\nacApp_Gast=Gast,@%1,%2\r\nacWeb=Web,about:blank\r\n"
                                  "acText=Texte\r\n")
                       .arg(className, PeerProcess::peerProgram())
                       .toUtf8());
    }

    void TearDown() override { DestroyLauncherForms(); }

    // The launcher as it starts, composing through OpenGL from its first window.
    std::unique_ptr<TVelmoraMain> startLauncher()
    {
        std::unique_ptr<TVelmoraMain> launcher;
        ComposeWidgetsThroughOpenGL([&] {
            launcher = std::make_unique<TVelmoraMain>(program.path());
            launcher->winId();
        });
        launcher->show();
        return launcher;
    }

    bool loaded(TWebForm *web)
    {
        return web && QTest::qWaitFor([web] { return web->web()->url() == QUrl(QStringLiteral("about:blank")); },
                                      20000);
    }

    // The window is still the one docked into its host, and keys reach it.
    void expectDockedAndTyped(TVelmoraMain &main, WId window, const char *when)
    {
        auto *host = qobject_cast<TAppForm *>(main.getAppForm(QStringLiteral("acApp_Gast"), QString()));
        ASSERT_NE(host, nullptr) << when;
        ASSERT_TRUE(windowExists(window)) << when;
        EXPECT_EQ(host->AppHwd(), window) << when;
        EXPECT_EQ(windowParent(window), host->PanelClient()->winId()) << when;
        typeInto(window);
        EXPECT_FALSE(peer->waitForLine("key").isNull()) << when;
    }

    const QString className = uniqueName(QStringLiteral("TGast"));
    QTemporaryDir program;
    QTemporaryDir data;
    ScriptedInteraction scripted;
    std::unique_ptr<PeerProcess> peer;
};

TEST_F(WebDockTest, ADockedProgramSurvivesTheWebPageInEveryOrder)
{
    const std::unique_ptr<TVelmoraMain> launcher = startLauncher();
    TVelmoraMain &main = *launcher;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(main.clickButton(QStringLiteral("acApp_Gast")));
    auto *host = qobject_cast<TAppForm *>(main.getAppForm(QStringLiteral("acApp_Gast"), QString()));
    ASSERT_NE(host, nullptr);
    const WId window = host->AppHwd();
    ASSERT_NE(window, 0u);
    expectDockedAndTyped(main, window, "docked");

    ASSERT_TRUE(main.clickButton(QStringLiteral("acWeb")));
    ASSERT_TRUE(loaded(qobject_cast<TWebForm *>(main.LastForm())));
    ASSERT_TRUE(main.clickButton(QStringLiteral("acApp_Gast")));
    expectDockedAndTyped(main, window, "after the web page");

    // Every other order: the text page, the web page again, the program.
    for (const char *id : {"acText", "acApp_Gast", "acWeb", "acApp_Gast"})
        ASSERT_TRUE(main.clickButton(QString::fromLatin1(id)));
    expectDockedAndTyped(main, window, "after the pages in turn");
    EXPECT_TRUE(scripted.messages.isEmpty()) << qPrintable(scripted.lastText());
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_WIDGETS_RHI")) << "started programs compose as they like";
    main.close();
}

// Another program sends the go-home request to the launcher's window, which
// hands it to the docked web page.
TEST_F(WebDockTest, TheGoHomeRequestReachesTheDockedWebPage)
{
    QFile start(data.filePath(QStringLiteral("start.html")));
    ASSERT_TRUE(start.open(QIODevice::WriteOnly));
    start.write("<html><body>Start</body></html>");
    start.close();
    const QString home = QUrl::fromLocalFile(start.fileName()).toString();
    WriteIniValue(QString(), QStringLiteral("Homepage"), home);
    const std::unique_ptr<TVelmoraMain> launcher = startLauncher();
    TVelmoraMain &main = *launcher;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QStringList goHome = {QStringLiteral("--window"), QString::number(main.winId()),
                                QStringLiteral("--message"), QStringLiteral("0x1400")};
    EXPECT_EQ(runVelmoraSend(goHome).exitCode, 0) << "answered before the web page exists";
    QTest::qWait(100);
    EXPECT_TRUE(scripted.messages.isEmpty()) << qPrintable(scripted.lastText());

    ASSERT_TRUE(main.clickButton(QStringLiteral("acApp_Gast")));
    auto *host = qobject_cast<TAppForm *>(main.getAppForm(QStringLiteral("acApp_Gast"), QString()));
    ASSERT_NE(host, nullptr);
    const WId window = host->AppHwd();
    ASSERT_TRUE(main.clickButton(QStringLiteral("acWeb")));
    auto *web = qobject_cast<TWebForm *>(main.LastForm());
    ASSERT_TRUE(loaded(web));
    ASSERT_TRUE(main.clickButton(QStringLiteral("acApp_Gast")));

    const WId mainWindow = main.winId();
    EXPECT_EQ(runVelmoraSend(goHome).exitCode, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->web()->url() == QUrl(home); }, 20000));
    EXPECT_EQ(web->addressBox()->currentText(), home);
    EXPECT_EQ(main.winId(), mainWindow) << "the launcher's window is not made anew";
    expectDockedAndTyped(main, window, "after the go-home request");
    EXPECT_TRUE(scripted.messages.isEmpty()) << qPrintable(scripted.lastText());
    main.close();
}

} // namespace
