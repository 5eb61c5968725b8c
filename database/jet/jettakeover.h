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
