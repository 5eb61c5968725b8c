// The web page as a program of its own, so that the launcher links no web
// engine and stays a plain raster program: the launcher starts it, docks its
// window and steers it by window messages (WebRemote).
//
//   velmora-web --window-name TITEL

#include "foundation/folders.h"
#include "foundation/widgets/guarded.h"
#include "foundation/widgets/velmoraapplication.h"
#include "launcher/about/aboutbox.h"
#include "web/browser/webengine.h"
#include "web/browser/webform.h"
#include "web/browser/webremote.h"
#include "web/rules/webcommands.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char **argv)
{
    prepareWebEngine();
    // Chromium's own pages (errors, dialogs) in the user's language.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_LOCALES"))
        qputenv("QTWEBENGINE_LOCALES", VelmoraApplication::userLanguage().bcp47Name().toUtf8());
    // The class part of WM_CLASS, by which the launcher finds the window.
    QApplication::setApplicationName(WebCommand::windowClass());
    VelmoraApplication app(argc, argv);
    // The launcher hands on its folders and whether it runs portable.
    bool portable = false;
    const int mode = qEnvironmentVariableIntValue("Velmora_Portable", &portable);
    if (portable)
        SetPortableMode(mode);
    StartUpStandAlone(QStringLiteral("Velmora"));

    QCommandLineParser arguments;
    const QCommandLineOption title(QStringLiteral("window-name"), QStringLiteral("Fenstertitel"), QStringLiteral("TITEL"));
    arguments.addOption(title);
    arguments.process(app);

    TWebForm web;
    web.setWindowTitle(arguments.value(title).isEmpty() ? WebCommand::windowTitle(0) : arguments.value(title));
    TAboutBox about(TAboutBox::Style::StandAlone, &web);
    QObject::connect(&web, &TWebForm::aboutRequested, &about, Guarded([&about] { about.exec(); }));
    new WebRemote(&web);
    web.show();
    return app.exec();
}
