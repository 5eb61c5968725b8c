#pragma once

#include <QByteArray>

// The card of a record (ours) as it goes to the server: with the
// picture in the base64 form that every server keeps, and the properties
// of the server's card
// (server, as last seen) that the vCard mapping never writes: a nickname,
// messenger names, labels of grouped properties, another program's own
// X- properties, and its UID, which a card keeps for good. So sending a
// record does not strip what other programs keep in the card. Their lines
// go as they were, before END:VCARD.
QByteArray CardForServer(const QByteArray &ours, const QByteArray &server = {});
