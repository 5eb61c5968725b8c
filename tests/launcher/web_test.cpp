#include "launcher/velmoramain.h"

#include "foundation/folders.h"
#include "launcher/about/aboutbox.h"
#include "launcher/buttonlist.h"
#include "launcher/launcherforms.h"
#include "scriptedinteraction.h"
#include "web/browser/webform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

namespace {

// The real web page, docked by a bar button on the test display.
TEST(LauncherWeb, HomepageButtonDocksTheWebPageAndGoesToItsAddress)
{
    QTemporaryDir program;
    QTemporaryDir data;
    SetDataFolder(data.path() + QLatin1Char('/'));
    SetDocFolder(data.path() + QLatin1Char('/'));
    SetButtonFile(QStringLiteral("setup/_bt_mini.ini"));
    QDir(program.path()).mkpath(QStringLiteral("setup"));
    QFile file(program.filePath(QStringLiteral("setup/_bt_mini.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("@office=B\xc3\xbcro,1\r\nacAddr=Adressen\r\n@web=Internet\r\nacWeb1=Homepage,about:blank\r\n");
    file.close();
    ScriptedInteraction scripted;

    TVelmoraMain main(program.path());
    main.show();
    ASSERT_TRUE(main.clickButton(QStringLiteral("acWeb1")));
    auto *web = qobject_cast<TWebForm *>(main.LastForm());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->parentWidget(), main.PanelC());
    EXPECT_TRUE(web->isVisible());
    QWebEngineView *view = web->web();
    for (int i = 0; i < 100 && view->url() != QUrl(QStringLiteral("about:blank")); ++i) {
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        finished.wait(100);
    }
    EXPECT_EQ(view->url(), QUrl(QStringLiteral("about:blank")));

    // The page's about entry shows the launcher's about box.
    bool shown = false;
    QTimer::singleShot(200, [&] {
        shown = AboutBox()->isVisible();
        AboutBox()->accept();
    });
    emit web->aboutRequested();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(scripted.messages.isEmpty()) << qPrintable(scripted.lastText());
    main.close();
    DestroyLauncherForms();
}

} // namespace
