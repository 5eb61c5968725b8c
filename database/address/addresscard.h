#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class DataSet;
class Field;
class VCardWriter;
struct VCard;
struct VCardProperty;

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
    // The field of that name, where read() found it already: valid with
    // the FieldIndex it was given.
    Field *target = nullptr;
};

// The TYPE values a number came with where they are not the ones its field
// would give it ("home,voice" for Phone), by field; an empty text for a
// number that came without any.
using TelTypes = QMap<QString, QString>;

// A property that no field can hold as it is (a birthday without a year, a
// number beyond the four fields): left out, the rest of the card taken.
struct Skip
{
    int line;
    QString message;   // "Zeile N: …"
};

// What a card gives the fields of a record.
struct Reading
{
    QList<Value> values;
    QList<Skip> skipped;
    // Another program's UID that is no address number (longer than AddrId).
    QString foreignUid;
    TelTypes telTypes;
    // The standard property each field was read from (N, ORG, TITLE, ADR,
    // TEL, EMAIL, URL, BDAY, NOTE, LANG, PHOTO), pointing into the card read;
    // filled only when read is asked for it.
    QHash<QString, const VCardProperty *> sources;
    bool notesSources = false;

    void noteSource(const QString &field, const VCardProperty *property)
    {
        if (notesSources)
            sources.insert(field, property);
    }
};

// The fields of a dataset by name, letter case aside, looked up once for a
// run of cards; valid while the dataset keeps its fields.
class FieldIndex
{
public:
    explicit FieldIndex(DataSet &dataSet);
    Field *find(const QString &name) const;
    Field *find(const Value &value) const;
    const QList<Field *> &all() const { return m_all; }
    // Whether the standard properties carry field, and whether a card
    // carries it at all (not the record's number or a password).
    bool isStandard(const Field &field) const;
    bool isCarried(const Field &field) const;

private:
    QHash<QString, Field *> m_exact;
    QHash<QString, Field *> m_folded;   // by the lower-case name
    QList<Field *> m_all;
    QVector<bool> m_standard;   // by the field's index
    QVector<bool> m_carried;
};

// The card of the current record of dataSet, a table of the address schema;
// its numbers go with telTypes where given.
void write(VCardWriter &writer, DataSet &dataSet, const TelTypes &telTypes = {});
// What card gives the fields of dataSet. A card of ours (by its PRODID)
// gives every field but Id, null where it holds nothing; another program's
// only those that a property speaks of (a card without TEL leaves every
// number as it is). A text longer than its field goes whole into the note,
// under its property's name, and is listed among the skipped. With
// noteSources the reading says which property each field came from, for
// merging an edit back into the card; an import has no use for it.
Reading read(const VCard &card, const FieldIndex &fields, bool noteSources = false);
// Sets the fields of the record being edited to values, leaving those that
// say the same already; whether any changed.
bool apply(const FieldIndex &fields, const QList<Value> &values);
// The same on record, the values of a new record in field order, for
// DataSet::addRecord; raises DatabaseError for a value its field refuses.
void fill(const FieldIndex &fields, const QList<Value> &values, QVector<QVariant> &record);
// The names of the properties write() may write (upper case); the others
// of another program's card belong to no field.
const QStringList &propertyNames();
// The types as they are kept ("Phone=home,voice;Fax=") and back.
QString telTypesText(const TelTypes &types);
TelTypes telTypesOf(const QString &text);

} // namespace AddressCard
