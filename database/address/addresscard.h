#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class DataSet;
class VCardWriter;
struct VCard;

// An address record as a vCard and back. The card carries the address in
// the standard properties (N, FN, ORG, TITLE, ADR, TEL, EMAIL, URL, BDAY,
// NOTE, LANG, PHOTO, CATEGORIES, UID), and every other field of the record
// but its number Id in "X-VELMORA;FIELD=<name>" properties, so that a card
// of ours reads back exactly. A value a standard property cannot hold
// exactly (a line break other than LF) goes there too, and is taken only
// while the standard property still says the same.
namespace AddressCard {

// One field value a card gives.
struct Value
{
    QString field;
    QVariant value;   // null clears the field
    // From the card's exact copy: null, empty and false are told apart. A
    // standard value counts them as one, so it changes no field that only
    // differs so.
    bool exact = false;
};

// The card of the current record of dataSet, a table of the address schema.
void write(VCardWriter &writer, DataSet &dataSet);
// The names of the properties write() may write (upper case); the others
// of another program's card belong to no field.
const QStringList &propertyNames();
// The values card gives the fields of dataSet. A card of ours (by its
// PRODID) gives every field but Id, null where it holds nothing; another
// program's only those that a property speaks of (a card without TEL
// leaves every number as it is).
// Raises DatabaseError, naming the line, for a value that cannot be read.
QList<Value> values(const VCard &card, DataSet &dataSet);
// Sets the fields of the record being edited to values, leaving those that
// say the same already; whether any changed.
bool apply(DataSet &dataSet, const QList<Value> &values);

} // namespace AddressCard
