#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class CardDavBook;
class SqlTable;

// A record changed on both sides since the last sync, with both versions.
struct CardDavConflict
{
    QString name;   // of the record, for the question
    QByteArray local;
    QByteArray server;
};

enum class CardDavResolution {
    Leave,    // nothing changes; the next sync asks again
    Local,    // the record goes to the server
    Server,   // the server's card goes into the record
    Both      // the record goes to the server, the server's card becomes a new record
};

struct CardDavReport
{
    int sentNew = 0;         // records that became cards
    int sentChanged = 0;     // cards replaced by their records
    int receivedNew = 0;     // cards that became records
    int receivedChanged = 0; // records replaced by their cards
    int deletedHere = 0;
    int deletedThere = 0;
    int conflictsResolved = 0;
    QStringList conflictsLeft;   // the names of the records left as they were
    QStringList notes;           // what else the user should know, in German
};

// Two-way sync of the Address table with one CardDAV address book, through
// the address book's vCard mapping. The first sync pairs nothing up but
// cards whose UID is the AddrId of an unpaired record; later syncs ask the
// server for the changes since its sync token (or compare ETags) and the
// records by the hash of their cards as last synced. Every step is stored
// as it is done, so a sync broken off leaves what is not done as it was and
// the next sync continues; the sync token moves on only when nothing is
// left over. Nothing is overwritten unless it is unchanged since the last
// sync or the conflict was resolved so.
class CardDavSync
{
public:
    struct Handlers
    {
        // Asked for each conflict; without it, every conflict is left.
        std::function<CardDavResolution(const CardDavConflict &)> conflict;
        // Asked before the first deletions on either side are mirrored;
        // without it, they are.
        std::function<bool(int here, int there)> confirmDeletions;
        // After each step; false stops the sync with DavCancelledMessage().
        std::function<bool(int done, int total)> progress;
    };

    // addresses: the Address table, open, with the address book's before-post hook.
    CardDavSync(SqlTable &addresses, CardDavBook &book, Handlers handlers);

    // Raises VelmoraError when the server or the database fails.
    CardDavReport run();

private:
    struct Local;
    class Run;

    SqlTable &m_addresses;
    CardDavBook &m_book;
    Handlers m_handlers;
};
