#include "launcher/velmoraprogram.h"

#include "foundation/folders.h"
#include "foundation/widgets/velmoraapplication.h"
#include "launcher/about/aboutbox.h"
#include "launcher/buttonlist.h"
#include "foundation/widgets/dockform.h"
#include "launcher/fonts.h"
#include "launcher/launcherforms.h"
#include "launcher/startform.h"
#include "launcher/velmoramain.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

std::unique_ptr<TVelmoraMain> StartVelmora()
{
    SetButtonFile(QStringLiteral("setup/_bt_mini.ini"));
    SetProgramName(QStringLiteral("Velmora"));
    SetEditionCode(QStringLiteral("VLM1-FREE"));
    SetEditionLabel(QStringLiteral("Freeware"));
    SetApplicationTitle(QStringLiteral("Velmora"));
    // The folders are derived again, now named after the final title.
    StartUp();

    InstallFontSubstitutes();
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 8));
    ShowSplash();

    auto main = std::make_unique<TVelmoraMain>();
    SetMainForm(main.get());
    // Module pages are built on their first use; the launcher's own forms
    // are small and come now, in their start-up order.
    CreateLauncherForms(main.get());
    AboutBox()->setNote(TAboutBox::freeEditionNote());
    return main;
}

int RunVelmora(int argc, char **argv)
{
    // Docking foreign windows needs X11: a Wayland session runs the launcher,
    // and with the inherited environment the programs it starts, on XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The class part of the X11 WM_CLASS; it must be set before the first
    // window exists, so foreign-program tools can find the launcher.
    QApplication::setApplicationName(QStringLiteral("TVelmoraMain"));
    VelmoraApplication app(argc, argv);
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("de.brakkow.Velmora")));
    int result = 0;
    {
        std::unique_ptr<TVelmoraMain> main;
        main = StartVelmora();
        main->show();
        result = app.exec();
        DestroyLauncherForms();
    }
    return result;
}
