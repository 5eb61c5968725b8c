#pragma once

#include <QString>
#include <QStringList>

// The process-wide state the DBMod routines share. Touched only from the
// user-interface thread.

// Message of the last error caught by DBCmd (or a record copy); cleared at
// the start of every DBCmd call.
QString &LastDBError();
// Set when DBCmd caught an error; cleared at the start of every DBCmd call.
bool &DBErrorFlag();
// Collected error messages of DBCmd, record copies and imports; screens
// clear it before a bulk operation and show it afterwards.
QStringList &DBErrorList();
// Records a caught error as DBCmd does: LastDBError, DBErrorFlag and a
// line of DBErrorList.
void NoteDBError(const QString &message);
// A word starting with "a" makes "new" append; anything else inserts. "app" initially.
QString &NewRecMode();
// The word "apost" stands for; "refreshx" initially.
QString &AfterPostCmd();
