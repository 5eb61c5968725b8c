#pragma once

#include <QString>
#include <QVariant>

class DataSet;

// Changes on a run of records: count 0 covers all records from the first, a
// positive count that many from the current one. A record that refuses a
// value or the post is cancelled whole and listed in DBErrorList with its
// number in the run and the reason; no routine raises for a single record.
// A field that does not exist changes nothing and is noted as the error.

// Stores the value list "Field=value;Field=value" (entries separated by "~"
// when there is no ";") into each record with PutFieldValue and posts it;
// without postEach only the current record is changed and left in edit
// state (result 1). Returns the number of records posted.
int DBSetValues(DataSet *dataSet, const QString &values, int count, bool postEach);
// The same for one field and a value taken as it is, ";" and "~" included
// (or a value of the field's type, as a user's typing means it), posting
// each record.
int DBSetValue(DataSet *dataSet, const QString &field, const QVariant &value, int count);
// Replaces the first find in the display text of field by replace, where the
// text equals find or, with partial, contains it (exact letter case); a
// negative count switches the filter off for the run. Returns the number of
// records changed; an empty find with partial is refused.
int DBReplaceText(DataSet *dataSet, const QString &field, const QString &find, const QString &replace, bool partial,
                  int count);
