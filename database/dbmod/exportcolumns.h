#pragma once

#include "database/dataset/scannedrecord.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <string>

class DataSet;
class Field;

// One column of an export: the entries of an expanded field list, where
// "Source->Caption" writes the values of Source under Caption.
struct ExportColumn
{
    QString name;      // the source field's name as listed
    QString caption;
    bool captioned = false;   // an entry "Source->Caption"
    QString spec;      // names the field for the value routines (its index); the name when missing
    Field *field = nullptr;   // null when the dataset has no such field
    QString letter;    // the type letter
    bool isText = false;   // a string or memo field, whose export text is its value
    int place = -1;    // its place among the fields an export reads; -1 without a field
};

// Whole numbers from this on (either sign) lose digits in a spreadsheet's doubles.
constexpr qint64 ExactIntegerLimit = qint64(1) << 53;

// The columns of fields, with the fields an export reads for them.
struct ExportColumns
{
    ExportColumns(DataSet *dataSet, const QString &fields);

    QVector<ExportColumn> columns;
    QVector<int> fieldIndexes;
};

// The export text of the column in record: FieldAsText, taken straight from
// the value for texts, the bulk of most tables.
QString ExportText(const ScannedRecord &record, const ExportColumn &column);
// The column's value in record as the user sees it (FieldValueText).
QString DisplayText(const ScannedRecord &record, const ExportColumn &column);
// The export text appended to line as UTF-8: texts go from storage to the
// line without a QString. A std::string, as QByteArray::append() takes the
// general path of insert(), too slow for the dozens of texts of every line.
void AppendExportText(std::string &line, const ScannedRecord &record, const ExportColumn &column);

using ExportVisitor = std::function<bool(const ScannedRecord &)>;
// Hands the records an export covers to visit, with the values of
// fieldIndexes: count 0 all records from the first (read by one scan), a
// positive count that many from the current one, never past the last.
// visit returns false to stop after that record. Returns the number of
// records visited; the dataset stays on the last one.
int VisitExportRecords(DataSet *dataSet, int count, const QVector<int> &fieldIndexes, const ExportVisitor &visit);

// Tells the user that a spreadsheet file of format ("xls", "xlsx") is full at
// maxRecords, and puts the dataset back on the last record written (the scan
// stopped on the one after it).
void ReportSheetFull(DataSet *dataSet, int maxRecords, const QString &format);
