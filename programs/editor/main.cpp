#include "foundation/folders.h"
#include "launcher/about/aboutbox.h"
#include "programs/editor/editormain.h"

#include "foundation/widgets/velmoraapplication.h"

#include <QIcon>

int main(int argc, char **argv)
{
    // The class part of the X11 WM_CLASS is the application name; set it
    // before the first window exists so the launcher can find the window.
    QApplication::setApplicationName(QStringLiteral("TEditorMain"));
    // Command-line arguments are not read: a document comes from the menu,
    // the tool bar or a drop.
    VelmoraApplication app(argc, argv);
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("de.brakkow.Editor")));
    StartUpStandAlone(QStringLiteral("Text Editor"));

    TEditorMain mainForm;
    TAboutBox aboutBox(TAboutBox::Style::StandAlone, &mainForm);
    mainForm.setAboutBox(&aboutBox);
    mainForm.show();
    return app.exec();
}
