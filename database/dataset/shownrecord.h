#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// One record as a view reads it: never an exception, and a record deleted
// behind the dataset's back is told apart from one holding nulls.
struct ShownRecord
{
    enum class Status {
        Present,   // values hold the record (the edit buffer while it is edited)
        Gone,      // the dataset still lists it, the database no longer has it
        Failed,    // reading failed; error says why
        Missing,   // no such record number, or the dataset is closed
    };

    Status status = Status::Missing;
    QVector<QVariant> values;
    QString error;

    bool isPresent() const { return status == Status::Present; }
};
