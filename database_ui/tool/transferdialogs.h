#pragma once

#include <QString>

class DataSet;
class TdbTool;

// The export dialog: field choice, then a file; the records written.
int RunExportDialog(TdbTool &tool, DataSet *db, const QString &fields);
// The import dialog: a file, then the mapping of its header; the records read.
int RunImportDialog(TdbTool &tool, DataSet *db, const QString &fields);
// Writes the dataset's records to a new workbook beside the temporary files,
// with a wait dialog, and opens it with the desktop's program. Returns the
// workbook's name; empty for a closed dataset.
QString RunSpreadsheetExport(DataSet *ds, const QString &fields);
