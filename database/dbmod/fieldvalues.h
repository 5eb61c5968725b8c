#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class DataSet;
class Field;

// Fields are named by name or, when the text is all digits, by index from 0;
// an empty name is index 0. Null for an unknown field or a bad index.
Field *FieldBySpec(DataSet *dataSet, const QString &field);

// The raw class letter of a field: "s", "i", "b", "f", "c", "d", "a", "x",
// "m", or empty for other types.
QString RawFieldTypeLetter(DataSet *dataSet, const QString &field);
// The letter with the numeric classes folded into "n": "s", "n", "b", "d",
// "x", "m" or empty.
QString FieldTypeLetter(DataSet *dataSet, const QString &field);
// Whether spec ("memo", "date", "c", "i,n", ...) describes the field's type.
bool IsFieldType(DataSet *dataSet, const QString &field, const QString &spec);

// A date literal for an SQL dialect word: #2024-03-05# for Access,
// '2024-03-05' for SQL and MySQL, '5/3/2024' for "mssql", bare for others;
// a midnight time is left out.
QString SqlDateLiteral(bool withTime, const QString &dialect, const QDateTime &value);
// The same for a date read loosely from text; no date gives 30.12.1899.
QString SqlDateLiteralOfText(const QString &text, bool withTime, const QString &dialect);

// Whether PutFieldValue stores into a field of type letter: "s", "n", "b",
// "d", "m" or "x".
bool TakesText(const QString &letter);
// The value PutFieldValue stores for text in a field of such a type letter:
// double quotes around it dropped, dates read leniently, the separator of a
// one-line memo turned into line breaks, "0x" texts of blobs decoded; null
// for a text that reads as none. Numbers stay text, for the field's own
// conversion to read exactly and check against its type's range.
QVariant TextFieldValue(QChar letter, const QString &text);
// Stores a text or value into the field by its type letter, editing the
// record first; true when it stored or cleared the field. Never raises;
// reason, when given, receives why a value was refused.
bool PutFieldValue(DataSet *dataSet, const QString &field, const QVariant &value, QString *reason = nullptr);
// The value; a null reads 0 for numbers and dates, false for booleans, an
// empty text otherwise (and for an unknown field).
QVariant FieldValueOrZero(DataSet *dataSet, const QString &field);
// The value as text in the user's locale; empty for null or an unknown field.
QString FieldValueText(DataSet *dataSet, const QString &field);
// The export text: blobs as 0x and hexadecimal, currency with two decimals,
// floats with the precision of their definition.
QString FieldAsText(DataSet *dataSet, const QString &field);
// The export text of a value of field.
QString ExportValueText(const Field &field, const QVariant &value);
