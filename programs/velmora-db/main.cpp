#include "programs/velmora-db/dbcommandline.h"
#include "foundation/fileversion.h"
#include "foundation/folders.h"
#include "foundation/localtime.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    PinLocalTimeZone();
    // Letters and labels lay out text and need fonts, so a GUI application
    // without a screen; everything else starts without one.
    const bool drawing = argc > 1 && (qstrcmp(argv[1], "letter") == 0 || qstrcmp(argv[1], "labels") == 0);
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        drawing ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // The stamp line of .htm and .xml exports names it.
    SetProgramVersion(ReadFileVersion());
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunDbCommandLine(QCoreApplication::arguments().mid(1), out, err);
}
