// Takes the Jet file named on the command line over into the office
// schema, for a test that kills it at any moment.
#include "database/engines/databaseerror.h"
#include "database/jet/jettakeover.h"
#include "database/schema/schemas.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        TakeOverJetDatabase(QCoreApplication::arguments().value(1), OfficeSchema());
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "%s\n", error.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
