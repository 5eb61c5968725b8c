#pragma once

#include <QString>
#include <QStringList>

class DataSet;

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
// Whether records can be written to dataSet, open; notes why not (a
// read-only database) otherwise, so that a bulk write that writes nothing
// says so once rather than per record.
bool DBCanWrite(const DataSet *dataSet);
// A word starting with "a" makes "new" append; anything else inserts. "app" initially.
QString &NewRecMode();
// The word "apost" stands for; "refreshx" initially.
QString &AfterPostCmd();
