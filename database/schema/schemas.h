#pragma once

#include <QStringList>

// The schema texts compiled into the suite, as the lines of a list.

// The office database "office.mdb": Company, Ini, Article and the tables
// the address book shares with it.
QStringList OfficeSchema();
// The address book's own database "Address.mdb".
QStringList AddressSchema();
