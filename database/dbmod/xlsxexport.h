#pragma once

#include <QString>

class DataSet;
class ExportProgress;

// Writes all records of the dataset to an Office Open XML workbook (.xlsx)
// with one sheet "Table": the captions in bold in row 1 (a "Source->Caption"
// entry's caption, else the field's display name; fields the dataset lacks or
// hides are left out), a record a row from row 2, every column in Arial 10
// and as wide as the field's display width + 2 (at most 50). Numbers are
// number cells, dates and times real spreadsheet dates ("mm-dd-yyyy",
// "hh:mm:ss"), booleans boolean cells, texts text cells; nulls and binary
// fields stay empty. A number a spreadsheet cannot hold exactly (a large
// integer past 2^53, an infinity) and a date before 1900-03-01 are written as
// their text; a text that is not valid UTF-8 gets U+FFFD for its faulty
// bytes, and the user is told how many texts were so.
// A text longer than a cell holds is refused with a VelmoraError, and no file
// is written. Past 1,048,575 records the export stops and tells the user.
// The file appears only when complete; progress may stop it, and the records
// written until then form the workbook. Returns the number of records.
int DBExportXlsx(DataSet *dataSet, const QString &fileName, const QString &fields,
                 ExportProgress *progress = nullptr);
