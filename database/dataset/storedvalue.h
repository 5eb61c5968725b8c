#pragma once

#include "database/dataset/fieldtype.h"
#include "database/engines/engine.h"

#include <QVariant>

// The field type of a column as an engine describes it.
FieldType fieldTypeOfColumn(const ColumnInfo &column);
// The field type for a result column without a declaration, from a value of it.
FieldType fieldTypeOfValue(const QVariant &value);
// An engine's value (null, qint64, double, text, bytes, or a server's date
// and bool values) as the value of a field of type. A value that the type
// cannot hold exactly, as another program may have stored it (10000000000
// or 1.5 in an int column, "abc" in a date column), comes back as stored
// rather than narrowed or lost.
QVariant valueFromStorage(const QVariant &stored, FieldType type);
// localeValueText() of that value for a date or time type, read from the
// text SQLite keeps without building the local time stamp, which costs a
// time zone lookup; false when stored is no such text.
bool storedDateTimeText(const QVariant &stored, FieldType type, QString &text);
// The date and wall-clock time (midnight for a bare date) of such a text.
bool storedDateTimeParts(const QVariant &stored, QDate &date, QTime &time);
// The same of the text's bytes as stored, without a QString; false also for
// a form only the text's reading takes (blanks beyond ASCII around it).
bool storedDateTimeParts(QByteArrayView utf8, QDate &date, QTime &time);
