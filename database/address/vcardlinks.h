#pragma once

#include "database/address/addresscard.h"

#include <QHash>
#include <QString>

class Engine;

// What other programs' cards say of an address that its fields cannot hold,
// kept beside the Address table in a table of its own (VCardLink): the
// card's UID (a UUID, longer than an AddrId), so that a second import of
// the same file updates instead of adding, and the types its numbers came
// with. The table is made on the first card that needs it. Without an
// engine (a table in memory) nothing is kept beyond the run.
class VCardLinks
{
public:
    explicit VCardLinks(Engine *engine);

    // The AddrId a card of that UID went into; empty when none did.
    QString addrIdOf(const QString &uid);
    // Keeps uid and telTypes for addrId; both empty forget it, which only
    // an existing record (updated) can have anything to forget of.
    void remember(const QString &addrId, const QString &uid, const AddressCard::TelTypes &telTypes, bool existing);
    // The types kept for every address that has any, for an export.
    QHash<QString, AddressCard::TelTypes> telTypes();

private:
    bool hasTable();
    void createTable();

    Engine *m_engine;
    int m_hasTable = -1;   // unknown until asked
    QHash<QString, QString> m_uids;   // without an engine
};
