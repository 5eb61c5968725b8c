#pragma once

#include "database/dbmod/delimitedrecord.h"
#include "foundation/localdatetimes.h"

#include <QString>
#include <QStringList>
#include <QVector>

class DataSet;
class Field;

// Appends records from delimited text whose first line names the columns.
// The separator is the one DetectSeparator finds in the first line; a
// column named "Source->Target" stores into Target; columns that name no
// field are skipped. Values may be quoted as other programs quote them (see
// DelimitedRecord), so a record may run over several lines. Values are
// converted as PutFieldValue converts them, and posted records are written
// without reading each one back. Every record that does not become one of
// the dataset, and one with more values than the first line has columns,
// goes to DBErrorList after the error message, so nothing is left out unsaid.
class LineImporter
{
public:
    // fields, when given, replaces the column names position by position.
    LineImporter(DataSet *dataSet, const QString &fields, bool postEach);

    // Reads the column names; false, with the reason in DBErrorList, when
    // none names a field of the dataset.
    bool start(const QString &firstLine);
    // Stores the record of a data line, or reads the line into the quoted
    // value a record holds open; lineEnd is the end of the line before,
    // which belongs to that value. Lines of nothing but blanks and
    // separators are skipped. False when the import is over (without
    // postEach after the first record, left unposted).
    bool add(const QString &line, QStringView lineEnd = u"\r\n");
    // Reports a record whose quoted value is still open at the end.
    void finish();
    int posted() const { return m_posted; }

private:
    struct Column
    {
        int position;
        QString spec;   // the field's index, as the value routines name it
        Field *field;
        QChar letter;   // the type letter, one PutFieldValue stores into
        bool text;      // a text field, which stores a text as it stands
    };
    struct Line
    {
        QString end;   // the line end before it
        QString text;
    };

    bool isBlank(const QString &line) const;
    // Whether the record read has a value beyond the columns of the first line.
    bool hasSurplus() const;
    // Posts the record read, or lists it when the dataset refuses it.
    void store();
    // The value TextFieldValue makes of the text of a column's value.
    QVariant fieldValue(const Column &column, QStringView text);
    // The one record an import without posting leaves for the user; false.
    bool storeUnposted();
    void reject(const QString &message, const QString &text);
    // Lists a record whose quoted value never closes (open at the end, or
    // closed by a stray quote lines later) by its first line, and reads the
    // lines after it again as records. False as for add().
    bool readAgain(const QList<Line> &lines);

    DataSet *m_dataSet;
    QString m_fields;
    bool m_postEach;
    QString m_separator;
    qsizetype m_names = 0;   // the columns of the first line
    DelimitedRecord m_record{QString()};
    bool m_open = false;     // m_record holds a quoted value open
    QList<Line> m_openLines;   // the lines of the open record
    bool m_append = true;   // "new" appends rather than inserts
    QVector<Column> m_columns;
    LocalDateTimes m_dates;
    int m_posted = 0;
};

// Appends the records of lines; without postEach only the first data line
// is stored and left unposted (result 1). Returns the number of records
// posted; 0 for a missing, closed or read-only dataset, and for empty lines
// or a first line naming no field, whose reason goes to DBErrorList.
int DBImportLines(const QStringList &lines, DataSet *dataSet, const QString &fields, bool postEach);
// Imports the text file at ExpandPath(fileName), read line by line, posting
// each record: all columns, or those fields maps as DBImportLines does;
// 0 when the file is missing.
int DBImportFile(DataSet *dataSet, const QString &fileName, const QString &fields = QString());
// The first line of that file as the import reads it, for choosing its
// columns' fields; empty when the file is empty.
QString DBImportFileHeader(const QString &fileName);
