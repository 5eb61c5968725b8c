#pragma once

#include "database/engines/engine.h"

#include <QList>
#include <QString>
#include <QStringList>

// The Jet 3 sample database (Northwind, with a table "Umsätze") and what
// mdb-export, a reader independent of ours, prints of it.
namespace JetFixture {

QString sampleFile();
// Whether mdb-export can run; tests skip without it, except in CI.
bool haveMdbExport();
// The records of one table as mdb-export prints them, one text per value:
// null as "\x02", dates as "yyyy-mm-dd hh:mm:ss", binary as hexadecimal.
QList<QStringList> mdbExport(const QString &file, const QString &table);
// The records of a migrated table in the same form, read from engine in
// the order they were written. Which columns were singles the Jet file says.
QList<QStringList> migrated(Engine &engine, const QString &jetFile, const QString &table);

} // namespace JetFixture

#define REQUIRE_MDB_EXPORT()                                                                       \
    do {                                                                                           \
        if (!JetFixture::haveMdbExport()) {                                                        \
            if (qEnvironmentVariable("CI") == u"true")                                             \
                FAIL() << "mdb-export is not installed (tools/setup-deps.sh installs it)";       \
            GTEST_SKIP() << "mdb-export is not installed";                                       \
        }                                                                                          \
    } while (false)
