#include "foundation/folders.h"
#include "foundation/widgets/velmoraapplication.h"
#include "launcher/about/aboutbox.h"
#include "programs/scrivane/rtfmain.h"

#include <QIcon>

// No command-line arguments: documents come from the menu, the tool bar or
// a drop onto the window.
int main(int argc, char **argv)
{
    // The class part of the X11 WM_CLASS is the application name; set it
    // before the first window exists so the launcher can find the window.
    VelmoraApplication::setApplicationName(QStringLiteral("TRtfMain"));
    VelmoraApplication app(argc, argv);
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("de.brakkow.Scrivane")));
    StartUpStandAlone(QStringLiteral("RTF Editor"));

    TRtfMain main;
    TAboutBox about(TAboutBox::Style::StandAlone, &main);
    main.setAboutBox(&about);
    main.show();
    return app.exec();
}
