#pragma once

#include <QString>

class DataSet;
class MemTable;

// Saves the field definitions and all records of dataSet. With target they
// are copied into that in-memory table first (and the file, when named, is
// saved from it); without, the records go straight into the file, so a
// backup takes little memory however large the table. With showDone the
// user is told "Backup erstellt: " and the file name. On failure the user is
// told "Fehler Backup: " and the file name, the reason goes to LastDBError
// and DBErrorList, and the result is false.
bool DBBackup(DataSet *dataSet, MemTable *target, const QString &fileName, bool showDone);
// Appends all records of a backup file to dataSet (auto-increment fields get
// new numbers); returns the number of records posted, -1 when the file does
// not exist. A file that is not a complete, undamaged backup raises
// DatabaseError before any record is appended.
int DBRestore(const QString &fileName, DataSet *dataSet);
