#pragma once

#include <QString>
#include <QVector>

#include <functional>

class DataSet;
class Field;

// One column of an export: the entries of an expanded field list, where
// "Source->Caption" writes the values of Source under Caption.
struct ExportColumn
{
    QString name;      // the source field's name as listed
    QString caption;
    QString spec;      // names the field for the value routines (its index); the name when missing
    Field *field = nullptr;   // null when the dataset has no such field
    QString letter;    // the type letter
    bool isText = false;   // a string or memo field, whose export text is its value
};

// The export text of the column's field in the current record: FieldAsText,
// taken straight from the value for texts, the bulk of most tables.
QString ExportText(DataSet *dataSet, const ExportColumn &column);

QVector<ExportColumn> ExportColumns(DataSet *dataSet, const QString &fields);

// Calls visit on the records an export covers: count 0 all records from the
// first, a positive count that many from the current one, never past the
// last. visit returns false to stop after that record. Returns the number
// of records visited; the dataset stays on the last one.
int VisitExportRecords(DataSet *dataSet, int count, const std::function<bool()> &visit);
