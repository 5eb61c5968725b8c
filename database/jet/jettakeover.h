#pragma once

#include "database/jet/jetmigration.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where a Jet file goes when its data is taken over: "<name>.jet" beside it.
QString JetOriginalName(const QString &file);

// Takes the data of Jet file "file" over into a SQLite database of the
// same name: the original is renamed to JetOriginalName (never changed or
// deleted), the new file is made under the old name and every table is
// copied, the tables of schema text "schema" by field name. On any failure
// the new file goes and the original gets its name back, then
// DatabaseError is raised. Headless; progress reports the records.
QList<JetTableCopy> TakeOverJetDatabase(const QString &file, const QStringList &schema, const JetProgress &progress = {});

// The question whether the data of a Jet file found in the place of a
// database should be taken over, asked once per holder: after a no, opening
// the file says why it cannot be opened.
class JetTakeOverQuestion
{
public:
    // When file is a Jet file and not asked about before, asks the user and
    // on yes takes it over with TakeOverJetDatabase.
    void offer(const QString &file, const QStringList &schema, const JetProgress &progress);

private:
    bool m_asked = false;
};
