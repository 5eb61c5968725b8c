#include "database/dbtool.h"
#include "foundation/localtime.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunDbTool(QCoreApplication::arguments().mid(1), out, err);
}
