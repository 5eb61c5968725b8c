#include "programs/velmora-db/dbcommandline.h"
#include "foundation/fileversion.h"
#include "foundation/folders.h"
#include "foundation/localtime.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    // The stamp line of .htm and .xml exports names it.
    SetProgramVersion(ReadFileVersion());
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunDbCommandLine(QCoreApplication::arguments().mid(1), out, err);
}
