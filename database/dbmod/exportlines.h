#pragma once

#include "foundation/textfile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

class DataSet;

// The line writers of the exports and of the tool dialogs' documents. Fields
// is a field-list text ("Source->Caption" writes Source under Caption);
// count 0 means all records from the first, a positive count that many from
// the current one. Values are the export texts of FieldAsText.

// What a memo's line breaks become inside a delimited value; "|" initially.
QString &LineBreakMark();

// Clears lines and fills them with delimited text, the captions first when
// withHeader; returns the number of record lines (0 for a closed dataset).
// A value (or caption) that holds the separator, a double quote or a line
// break is enclosed in double quotes with its own doubled, as other programs
// write it; every other value is written as it is. The dataset returns to
// its record.
int DBExportLines(DataSet *dataSet, QStringList &lines, const QString &fields, const QString &sep, int count,
                  bool withHeader);
// Appends an HTML table; returns the number of records.
int DBExportHtmlTable(DataSet *dataSet, QStringList &lines, const QString &fields, int count);
// Appends an XML table with its declaration; returns the number of records.
int DBExportXmlTable(DataSet *dataSet, QStringList &lines, const QString &fields, int count);
// Appends a labelled record sheet with lines cut at width (above 14). Count
// 0 covers all records, a positive count that many from the current one, a
// negative count the current one to the last.
void DBRecordSheet(DataSet *dataSet, QStringList &lines, const QString &fields, int count, int width);

// The same writers handing each line to a sink, for files of any length;
// delimited lines come as UTF-8, straight from storage where it can be.
using LineSink = std::function<void(const QString &)>;
using Utf8LineSink = std::function<void(QByteArrayView)>;
int WriteDelimitedLines(DataSet *dataSet, const Utf8LineSink &sink, const QString &fields, const QString &sep,
                        int count, bool withHeader);
int WriteHtmlTable(DataSet *dataSet, const LineSink &sink, const QString &fields, int count);
// Without the declaration, which names the file's encoding.
int WriteXmlTable(DataSet *dataSet, const LineSink &sink, const QString &fields, int count);

QString XmlDeclaration(TextEncoding encoding);
// "<!-- edition / version / now -->", the stamp of the HTML and XML files.
QString ExportStampLine();
