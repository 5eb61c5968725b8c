#pragma once

#include <QByteArrayView>
#include <QList>

// Where a column of a Jet table sits in its records.
struct JetRowColumn
{
    bool fixed = false;
    // The column's number in the records, counting deleted columns: its bit
    // in the null mask.
    int rowNumber = 0;
    // A variable column's place in the record's offset table.
    int varNumber = 0;
    // A fixed column's place after the column count, and its bytes.
    int fixedOffset = 0;
    int fixedSize = 0;
};

// Where a column's value of one record sits on the page.
struct JetRowField
{
    int start = 0;
    int size = 0;
    bool isNull = true;
};

// Splits the record at start, size bytes long, of a data page into the
// values of columns. A record written before a column was added has no
// place for it: that value is null. Returns false for a record whose
// column count, null mask or offsets do not fit the record, every position
// checked before it is read.
bool CrackJetRow(QByteArrayView page, int start, int size, bool jet3, const QList<JetRowColumn> &columns,
                 QList<JetRowField> &fields);
