#pragma once

#include <QString>

class DataSet;

// Writes the dataset to fileName in the format its extension chooses: ".xls"
// a spreadsheet and ".xlsx" a workbook (both all records), ".htm" an HTML
// page, ".xml" an XML table, anything else delimited text with a header line, separated by sep (empty:
// ";" for ".csv", a tab otherwise). Text files go to ExpandPath(fileName).
// Returns the number of records written; 0 for an empty file name. Errors of
// the dataset or the file reach the caller, and the file is written under a
// temporary name first, so a failed export leaves no partial file behind.
int DBExportFile(DataSet *dataSet, const QString &fileName, const QString &fields, const QString &sep, int count);

// The spreadsheet file: the captions in row 0, a record a row from row 1.
// Numbers go into number cells, everything else into text cells of at most
// 255 characters. A row number has 16 bits: past 65535 records the export
// stops, tells the user, and returns the number written.
int DBExportXls(DataSet *dataSet, const QString &fileName, const QString &fields, int count);

// The heading of an HTML export: the dataset's name without its lower-case
// prefix ("aAddress" gives "Address"), or the file's name without extension.
QString ExportTitle(const DataSet *dataSet, const QString &fileName);
