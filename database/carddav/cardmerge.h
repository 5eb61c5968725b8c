#pragma once

#include <QByteArray>

namespace AddressCard {
class FieldIndex;
}

// The card of a record (ours) as it goes to the server: with the picture in
// the base64 form that every server keeps.
QByteArray CardForServer(const QByteArray &ours);
// The same over the server's card as last seen: that card as it was, but
// for the properties the record's fields were read from and that changed
// here, which take the record's values and keep their group and types (a
// home number stays a home number). What no field holds stays as it was: a
// second mail address, a fifth number, a home address, a nickname, other
// programs' categories and X- properties, and the card's UID. A field that
// was empty there adds the record's property; one emptied here removes its.
// fields: of the Address table, as the mapping reads with them.
QByteArray CardForServer(const QByteArray &ours, const QByteArray &server, const AddressCard::FieldIndex &fields);
