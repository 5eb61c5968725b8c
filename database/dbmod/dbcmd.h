#pragma once

#include <QString>

class DataSet;

// What DBCmd does when the dataset raises a DatabaseError.
enum DBErrMode {
    DBErrCancel = -1,   // cancel the pending changes
    DBErrSilent = 0,    // nothing more: see the result, LastDBError, DBErrorList
    DBErrShow = 1,      // show the message as an error message
    DBErrRaise = 2      // raise a new DatabaseError with the same message
};

// Performs the command word cmd ("first", "next", "edit", "new", "post",
// "del", "apost", ...) on dataSet; false for an empty word, a missing
// dataset, a refused or unknown word and a caught error.
bool DBCmd(DataSet *dataSet, const QString &cmd, int errMode = DBErrSilent);

// Posts a record being edited or inserted; false when there was none. A
// failed post cancels (cancelOnError), re-raises (reraise) or gives false.
bool DBCheckPost(DataSet *dataSet, bool cancelOnError = false, bool reraise = false);

// Whether the word "new" appends rather than inserts under NewRecMode.
bool NewAppends();

// Starts a new record by NewRecMode: inserts before the current record
// unless the mode starts with "a" or the current record is the last one.
bool DBAddRec(DataSet *dataSet);

// Deletes every record the dataset shows (its filter applies), skipping
// those that cannot be deleted; returns how many went. With report, tells
// the user the number.
int DBDeleteAll(DataSet *dataSet, bool report = false);
