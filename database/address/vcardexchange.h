#pragma once

#include <QString>

class DataSet;

// vCard files of address records (the Address table of the address schema).

// Writes the current record, or with all every record the dataset shows
// (its filter applied), as vCards 4.0 to file, which is replaced only when
// complete. Returns the number of cards; raises VelmoraError when the file
// cannot be written.
int VCardExport(DataSet &dataSet, const QString &file, bool all);

class ExportProgress;

struct VCardImportCount
{
    int added = 0;
    int updated = 0;   // a card whose UID names a record's AddrId, changed or not
    bool aborted = false;   // progress stopped it; the cards before stay stored
};

// Reads the cards of file into dataSet through its normal post, so that
// the before-post hook checks and numbers them. A card whose UID is the
// AddrId of a record the dataset shows, or another program's UID that an
// earlier import remembered beside the record (VCardLinks), updates that
// record with what the card carries; any other is added. A card that cannot
// be read or stored, and a property no field holds, go to DBErrorList by
// their line, and the rest are read on. The file is read as a stream and
// the records committed in batches. The dataset's controls rest meanwhile,
// and it returns to the record it was on; progress, when given, counts the
// cards and may stop the import. Raises DatabaseError when the file cannot
// be read at all.
VCardImportCount VCardImport(DataSet &dataSet, const QString &file, ExportProgress *progress = nullptr);
