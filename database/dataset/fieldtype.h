#pragma once

#include <QString>

// The data types of the database layer. fieldTypeName() gives the name the
// table documentation and IsFieldType look at ("String", "DateTime", ...).
enum class FieldType {
    Unknown,
    String,
    FixedChar,
    WideString,
    SmallInt,
    Integer,
    Word,
    Boolean,
    Float,
    Currency,
    BCD,
    Date,
    Time,
    DateTime,
    TimeStamp,
    AutoInc,
    Blob,
    Memo,
    WideMemo,
    LargeInt,
    FMTBcd,
    Bytes,
    Graphic,
    FmtMemo
};

QString fieldTypeName(FieldType type);

bool isStringType(FieldType type);
bool isIntegerType(FieldType type);   // small integer, integer, word, auto-increment, large integer
// The values an integer type holds; the 64-bit range for the large ones.
struct IntegerRange
{
    qint64 minimum;
    qint64 maximum;
};
IntegerRange integerRange(FieldType type);
bool isNumericType(FieldType type);   // the integers, float, currency, BCD, FMT BCD
bool isDateTimeType(FieldType type);
bool isMemoType(FieldType type);      // memo and wide memo; a formatted memo is a blob
bool isBinaryType(FieldType type);    // blob, bytes, graphic, formatted memo

// The type of a column declared in an SQL table ("varchar(20)", "memo",
// "logical", "currency", "image", "counter", ...); size receives the length
// in parentheses, 0 when none.
FieldType fieldTypeFromDeclaration(const QString &declaredType, int *size = nullptr);
