#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class DataSet;
class Field;

// Appends records from delimited text whose first line names the columns.
// The separator is the one DetectSeparator finds in the first line; a
// column named "Source->Target" stores into Target; columns that name no
// field are skipped. Values are converted as PutFieldValue converts them,
// and posted records are written without reading each one back. Every line
// that does not become a record goes to DBErrorList, after the error message.
class LineImporter
{
public:
    // fields, when given, replaces the column names position by position.
    LineImporter(DataSet *dataSet, const QString &fields, bool postEach);

    // Reads the column names; false when none names a field of the dataset.
    bool start(const QString &firstLine);
    // Stores one data line (empty lines are skipped); false when the import
    // is over (without postEach after the first record, left unposted).
    bool add(const QString &line);
    int posted() const { return m_posted; }

private:
    struct Column
    {
        int position;
        QString spec;   // the field's index, as the value routines name it
        Field *field;
        QChar letter;   // the type letter, one PutFieldValue stores into
    };

    // The one record an import without posting leaves for the user.
    bool addUnposted(const QString &line);

    DataSet *m_dataSet;
    QString m_fields;
    bool m_postEach;
    QString m_separator;
    bool m_append = true;   // "new" appends rather than inserts
    QVector<Column> m_columns;
    int m_posted = 0;
};

// Appends the records of lines; without postEach only the first data line
// is stored and left unposted (result 1). Returns the number of records
// posted; 0 for a missing, closed or read-only dataset or empty lines.
int DBImportLines(const QStringList &lines, DataSet *dataSet, const QString &fields, bool postEach);
// Imports the text file at ExpandPath(fileName) with all columns, posting
// each record; 0 when the file is missing.
int DBImportFile(DataSet *dataSet, const QString &fileName);
