#pragma once

#include <QString>

class DataSet;
class MemTable;

// Copying records between datasets. Fields is a field list of the source
// whose entries read "Source->Target" to store under another name and
// "Name=value" (or "Source->Target=value") to store a constant; read-only
// and auto-increment target fields are never written.

// Copies records of source into target: count 0 all from the first, n above
// 0 n from the current one, -1 the current one, leaving the target record
// open. With keys (one field, or two separated by "," or ";") a target
// record with the same key values is updated instead of appending one, and
// posted only when a value changed. Failed records are cancelled and their
// messages go to DBErrorList. Returns the number of target records posted.
int DBCopyRecs(DataSet *source, DataSet *target, const QString &fields, int count, const QString &keys);
// Starts a new target record (by NewRecMode) filled from the current source
// record and leaves it open; returns the number of fields stored.
int DBCopyRec(DataSet *source, DataSet *target, const QString &fields);
int DBDuplicateRec(DataSet *dataSet, const QString &fields);
// Gives target (closed first) field definitions matching source: copied as
// they stand from another in-memory table, otherwise name, type, size and
// precision of each field, not required, auto-increment as integer.
// Returns the number of definitions added (1 for the wholesale copy).
int DBCopyFieldDefs(DataSet *source, MemTable &target);
