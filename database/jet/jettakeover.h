#pragma once

#include "database/jet/jetmigration.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where a Jet file goes when its data is taken over: "<name>.jet" beside it.
QString JetOriginalName(const QString &file);

// Takes the data of a Jet file over into a SQLite database named "file".
// The Jet file is "file" itself, or its JetOriginalName beside a database
// without records (a take-over that did not finish before). Every table is
// copied into a temporary file beside it, the tables of schema text
// "schema" by field name; the copy is checked and written to disk, then the
// Jet file keeps its bytes as JetOriginalName and the new file takes the
// name, each step one that a kill or a power loss leaves whole: the Jet file
// under its own name, or the complete new database with the ".jet" beside
// it. Raises DatabaseError with nothing changed on any failure. Headless;
// progress reports the records, with an empty table name while the Jet
// file's catalog is read.
QList<JetTableCopy> TakeOverJetDatabase(const QString &file, const QStringList &schema, const JetProgress &progress = {});

// Whether "file" is a database without records (or none at all) that has a
// Jet file as its JetOriginalName beside it.
bool HasUnfinishedJetTakeOver(const QString &file);

// The question whether the data of a Jet file found in the place of a
// database, or beside a database without records, should be taken over,
// asked once per holder: after a no, opening the file says why it cannot
// be opened, or the empty database opens.
class JetTakeOverQuestion
{
public:
    // When file is a Jet file or HasUnfinishedJetTakeOver and not asked about
    // before, asks the user and on yes takes it over with TakeOverJetDatabase.
    void offer(const QString &file, const QStringList &schema, const JetProgress &progress);

private:
    bool m_asked = false;
};
