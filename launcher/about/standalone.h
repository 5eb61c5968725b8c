#pragma once

#include "foundation/folders.h"
#include "foundation/widgets/velmoraapplication.h"
#include "launcher/about/aboutbox.h"

#include <QIcon>
#include <QString>

// What names a stand-alone program to the desktop and to the user.
struct StandAloneProgram
{
    // The class part of the X11 WM_CLASS, by which the launcher finds the window.
    QString windowClass;
    QString icon;
    // Names the program's subfolder, see StartUpStandAlone.
    QString title;
};

// The whole main of a stand-alone program: its main window, with the about
// box in its stand-alone style, until the user ends it. Command-line
// arguments are not read: documents come from the menu, the tool bar or a
// drop onto the window.
template <typename MainForm>
int RunStandAlone(int &argc, char **argv, const StandAloneProgram &program)
{
    // The application name becomes the window class; it is set before the first window exists.
    VelmoraApplication::setApplicationName(program.windowClass);
    VelmoraApplication app(argc, argv);
    app.setWindowIcon(QIcon::fromTheme(program.icon));
    StartUpStandAlone(program.title);

    MainForm mainForm;
    TAboutBox aboutBox(TAboutBox::Style::StandAlone, &mainForm);
    mainForm.setAboutBox(&aboutBox);
    mainForm.show();
    return app.exec();
}
