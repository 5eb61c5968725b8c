#include "database/carddav/carddavsync.h"

#include "database/address/addresscard.h"
#include "database/address/vcardlinks.h"
#include "database/carddav/carddavbook.h"
#include "database/carddav/carddavlinks.h"
#include "database/carddav/cardmerge.h"
#include "database/carddav/davclient.h"
#include "database/dataset/sqltable.h"
#include "database/engines/databaseerror.h"
#include "database/engines/engine.h"
#include "database/vcard/vcardreader.h"
#include "database/vcard/vcardtext.h"
#include "database/vcard/vcardwriter.h"
#include "foundation/error.h"

#include <QCryptographicHash>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <utility>

using namespace Qt::StringLiterals;

// What a sync keeps of each record: a few dozen bytes, so a million
// addresses fit; the card itself is written again when it is sent.
struct CardDavSync::Local
{
    QByteArray hash;
};

namespace {

QByteArray hashOf(const QByteArray &card)
{
    return QCryptographicHash::hash(card, QCryptographicHash::Sha1).toHex();
}

QString textOf(DataSet &table, const char *field)
{
    return table.fieldByName(QLatin1String(field))->value().toString();
}

QString nameOf(DataSet &table)
{
    const QString person = QStringList{textOf(table, "Firstname"), textOf(table, "Name")}.join(u' ').trimmed();
    const QString company = textOf(table, "Company");
    if (company.isEmpty())
        return person;
    return person.isEmpty() ? company : u"%1 (%2)"_s.arg(person, company);
}

// Each record and link is committed as it is done, but while the sync
// runs a commit need not wait for the disk; at its end what was written is
// synced (SQLite's log in its "normal" mode, which a crash leaves whole).
class DiskWaitsDeferred
{
public:
    explicit DiskWaitsDeferred(Engine &engine) : m_engine(engine) { m_engine.setBulkWrite(true); }
    ~DiskWaitsDeferred()
    {
        try {
            m_engine.setBulkWrite(false);
        } catch (const DatabaseError &) {
            // Committed already; the disk catches up with the next checkpoint.
        }
    }
    DiskWaitsDeferred(const DiskWaitsDeferred &) = delete;
    DiskWaitsDeferred &operator=(const DiskWaitsDeferred &) = delete;

private:
    Engine &m_engine;
};

} // namespace

class CardDavSync::Run
{
public:
    Run(CardDavSync &sync)
        : m_table(sync.m_addresses), m_fields(sync.m_addresses), m_book(sync.m_book), m_handlers(sync.m_handlers),
          m_links(*sync.m_addresses.engine(), sync.m_book.url().toString(QUrl::RemoveUserInfo)),
          m_telTypes(VCardLinks(sync.m_addresses.engine()).telTypes())
    {
    }

    CardDavReport go()
    {
        const ControlsDisabled quiet(m_table);
        const DiskWaitsDeferred deferred(*m_table.engine());
        if (m_table.state() != DataSet::State::Browse)
            m_table.post();
        // Every address takes part: one the list's filter hides is no deletion.
        const bool filtered = m_table.isFiltered();
        if (filtered)
            m_table.setFiltered(false);
        const auto refilter = qScopeGuard([&] {
            if (filtered)
                m_table.setFiltered(true);
        });
        readLocal();
        QList<CardDavEntry> entries;
        QStringList removed;
        const QByteArray token = listServer(entries, removed);
        QStringList changed;
        for (const CardDavEntry &entry : std::as_const(entries)) {
            const CardDavLink *link = m_links.ofHref(entry.href);
            if (!link || link->etag != entry.etag || entry.etag.isEmpty())
                changed.append(entry.href);
        }
        m_total = int(changed.size() + removed.size() + m_local.size() + m_links.all().size());
        // A batch at a time, so that cards with pictures need no more memory than that.
        for (qsizetype start = 0; start < changed.size(); start += CardDavBook::FetchBatch) {
            for (const CardDavCard &card : m_book.fetch(changed.mid(start, CardDavBook::FetchBatch)))
                receive(card);
        }
        mirrorDeletions(removed);
        sendLocal();
        if (!m_leftOver && !token.isEmpty())
            m_links.setSyncToken(token);
        return m_report;
    }

private:
    void readLocal()
    {
        for (m_table.first(); !m_table.eof(); m_table.next())
            m_byAddrId.insert(textOf(m_table, "AddrId"), remember());
    }

    // Notes the hash of the current record's card; its Id.
    qint64 remember()
    {
        const qint64 id = currentId();
        m_local.insert(id, {hashOf(currentCard())});
        return id;
    }

    // With the types the vCard import kept for its numbers ("home").
    QByteArray currentCard()
    {
        VCardWriter writer;
        AddressCard::write(writer, m_table, m_telTypes.value(textOf(m_table, "AddrId")));
        return writer.data();
    }

    // The card and the name of the record id.
    std::pair<QByteArray, QString> cardOf(qint64 id)
    {
        locate(id);
        return {currentCard(), nameOf(m_table)};
    }

    // The server's cards that may have changed, and the hrefs gone; the
    // token to store when the sync is complete.
    QByteArray listServer(QList<CardDavEntry> &entries, QStringList &removed)
    {
        std::optional<CardDavChanges> changes = m_book.changesSince(m_links.syncToken());
        bool full = m_links.syncToken().isEmpty();
        if (!changes && !full) {
            changes = m_book.changesSince({});
            full = true;
        }
        QByteArray token;
        if (changes) {
            entries = changes->changed;
            removed = changes->removed;
            token = changes->syncToken;
        } else {
            entries = m_book.list();
            full = true;
        }
        if (full) {
            QSet<QString> present;
            for (const CardDavEntry &entry : std::as_const(entries))
                present.insert(entry.href);
            removed.clear();
            for (const CardDavLink &link : m_links.all()) {
                if (!present.contains(link.href))
                    removed.append(link.href);
            }
        }
        return token;
    }

    void step()
    {
        ++m_done;
        if (m_handlers.progress && !m_handlers.progress(m_done, std::max(m_done, m_total)))
            throw VelmoraError(DavCancelledMessage());
    }

    void receive(const CardDavCard &fetched)
    {
        try {
            take(fetched);
        } catch (const DatabaseError &error) {
            // A card the address book refuses does not hold up the others.
            m_report.notes.append(u"Die Karte %1 auf dem Server kann nicht übernommen werden: %2"_s.arg(fetched.href, error.message()));
            m_leftOver = true;
        }
        step();
    }

    void take(const CardDavCard &fetched)
    {
        const VCardReader reader(fetched.data);
        if (reader.cards().isEmpty()) {
            const QString why = reader.errors().isEmpty() ? u"keine Karte"_s : reader.errors().first().message;
            m_report.notes.append(u"Die Karte %1 auf dem Server kann nicht gelesen werden: %2"_s.arg(fetched.href, why));
            m_leftOver = true;
            return;
        }
        const VCard &card = reader.cards().first();
        if (const CardDavLink *link = m_links.ofHref(fetched.href)) {
            const qint64 id = link->addressId;
            m_handled.insert(id);
            const auto record = m_local.constFind(id);
            if (record == m_local.cend()) {
                // Deleted here, changed there: the change is not lost.
                const qint64 back = addRecord(card, &fetched);
                m_report.notes.append(u"Die hier gelöschte Adresse %1 wurde auf dem Server geändert und ist wieder da."_s
                                          .arg(cardOf(back).second));
            } else if (record->hash == link->hash) {
                updateRecord(id, card, fetched);
                ++m_report.receivedChanged;
            } else {
                resolve(id, card, fetched);
            }
        } else if (const qint64 id = unlinkedRecord(card); id != 0) {
            // A record and a card of the same UID meet, as after a sync broken
            // off between writing a card and noting it: one address, not two.
            m_handled.insert(id);
            if (wouldChange(id, card))
                resolve(id, card, fetched);
            else
                m_links.store({id, fetched.href, fetched.etag, m_local.value(id).hash, fetched.data});
        } else {
            addRecord(card, &fetched);
        }
    }

    // The record without a link whose AddrId is the card's UID, 0 when none.
    qint64 unlinkedRecord(const VCard &card) const
    {
        const VCardProperty *uid = card.property(u"UID"_s);
        // As the mapping reads it: unescaped, without blanks around it.
        const QString addrId = uid ? VCardUnescaped(uid->value, card.isLegacy()).trimmed() : QString();
        if (addrId.isEmpty())
            return 0;
        for (auto it = m_byAddrId.constFind(addrId); it != m_byAddrId.cend() && it.key() == addrId; ++it) {
            if (!m_links.ofAddress(*it) && !m_handled.contains(*it) && m_local.contains(*it))
                return *it;
        }
        return 0;
    }

    // The values of card for the record id (0: a new one); an AddrId
    // another record holds is left to the numbering, and a record keeps its
    // own where the card's UID is none (another program's, too long).
    QList<AddressCard::Value> valuesFor(const VCard &card, qint64 id)
    {
        AddressCard::Reading reading = AddressCard::read(card, m_fields);
        // What no field could hold is said, as the vCard import says it.
        for (const AddressCard::Skip &skip : std::as_const(reading.skipped))
            m_report.notes.append(skip.message);
        QList<AddressCard::Value> &values = reading.values;
        values.removeIf([&](const AddressCard::Value &value) {
            if (value.field != u"AddrId")
                return false;
            if (value.value.toString().isEmpty())
                return id != 0;
            const auto holder = m_table.engine()->query(
                u"select Id from %1 where AddrId = ?"_s.arg(m_table.engine()->quoteName(u"Address"_s)), {value.value});
            return holder->next() && holder->value(0).toLongLong() != id;
        });
        return std::move(reading.values);
    }

    qint64 currentId() { return m_table.fieldByName(u"Id"_s)->value().toLongLong(); }

    // The record id made current: by its key where the table's key is Id,
    // as it is in the address schema, else by a search.
    void locate(qint64 id)
    {
        if (!m_table.eof() && currentId() == id)
            return;
        if (m_table.gotoBookmark(QVariant(id)) && currentId() == id)
            return;
        if (!m_table.locate(u"Id"_s, id))
            throw VelmoraError(u"Die Adresse mit der Nummer %1 ist während des Abgleichs verschwunden."_s.arg(id));
    }

    bool wouldChange(qint64 id, const VCard &card)
    {
        const QList<AddressCard::Value> values = valuesFor(card, id);
        locate(id);
        m_table.edit();
        bool changes = false;
        try {
            changes = AddressCard::apply(m_fields, values);
        } catch (...) {
            m_table.cancel();
            throw;
        }
        m_table.cancel();
        return changes;
    }

    void post(const QList<AddressCard::Value> &values)
    {
        try {
            AddressCard::apply(m_fields, values);
            m_table.post();
        } catch (...) {
            m_table.cancel();
            throw;
        }
    }

    void updateRecord(qint64 id, const VCard &card, const CardDavCard &fetched)
    {
        const QList<AddressCard::Value> values = valuesFor(card, id);
        locate(id);
        m_table.edit();
        post(values);
        locate(id);
        remember();
        m_links.store({id, fetched.href, fetched.etag, m_local.value(id).hash, fetched.data});
    }

    // A new record of card, linked to fetched when given; its Id.
    qint64 addRecord(const VCard &card, const CardDavCard *fetched)
    {
        const QList<AddressCard::Value> values = valuesFor(card, 0);
        m_table.append();
        post(values);
        const qint64 id = currentId();
        remember();
        m_handled.insert(id);
        if (fetched) {
            m_links.store({id, fetched->href, fetched->etag, m_local.value(id).hash, fetched->data});
            ++m_report.receivedNew;
        }
        return id;
    }

    void resolve(qint64 id, const VCard &card, const CardDavCard &fetched)
    {
        const auto [local, name] = cardOf(id);
        const CardDavResolution choice = m_handlers.conflict ? m_handlers.conflict({name, local, fetched.data})
                                                             : CardDavResolution::Leave;
        switch (choice) {
        case CardDavResolution::Leave:
            leave(name);
            return;
        case CardDavResolution::Server:
            updateRecord(id, card, fetched);
            break;
        case CardDavResolution::Local:
            if (!sendOver(id, fetched.href, fetched.etag, fetched.data))
                return;
            break;
        case CardDavResolution::Both:
            if (!sendOver(id, fetched.href, fetched.etag, fetched.data))
                return;
            sendNew({addRecord(card, nullptr)});
            break;
        }
        ++m_report.conflictsResolved;
    }

    void leave(const QString &name)
    {
        m_report.conflictsLeft.append(name);
        m_leftOver = true;
    }

    // Replaces the card at href, when it is still the version etag names,
    // keeping what the mapping does not write of the server's card.
    bool sendOver(qint64 id, const QString &href, const QByteArray &etag, const QByteArray &server)
    {
        const auto [local, name] = cardOf(id);
        const QByteArray card = CardForServer(local, server, m_fields);
        const CardDavBook::Written written = m_book.put(href, card, etag);
        if (!written.done) {
            // Changed on the server since it was listed: the next sync compares.
            leave(name);
            return false;
        }
        m_links.store({id, href, written.etag, hashOf(local), card});
        return true;
    }

    void mirrorDeletions(const QStringList &removed)
    {
        QList<CardDavLink> here;    // cards gone from the server, records unchanged
        for (const QString &href : removed) {
            const CardDavLink *link = m_links.ofHref(href);
            if (!link || m_handled.contains(link->addressId))
                continue;
            const CardDavLink gone = *link;
            m_handled.insert(gone.addressId);
            const auto record = m_local.constFind(gone.addressId);
            if (record == m_local.cend()) {
                m_links.forget(href);
            } else if (record->hash == gone.hash) {
                here.append(gone);
            } else {
                // Deleted there, changed here: the change goes back as a new card.
                m_links.forget(href);
                m_report.notes.append(
                    u"Die auf dem Server gelöschte Adresse %1 wurde hier geändert und ist wieder auf dem Server."_s.arg(cardOf(gone.addressId).second));
                sendNew({gone.addressId});
            }
            step();
        }
        QList<CardDavLink> there;   // records deleted here
        for (const CardDavLink &link : m_links.all()) {
            if (!m_local.contains(link.addressId) && !m_handled.contains(link.addressId))
                there.append(link);
        }
        if (here.isEmpty() && there.isEmpty())
            return;
        if (!m_links.deletionsConfirmed()) {
            if (m_handlers.confirmDeletions && !m_handlers.confirmDeletions(int(here.size()), int(there.size()))) {
                m_leftOver = true;
                m_report.notes.append(u"Die Löschungen wurden nicht übertragen; der nächste Abgleich fragt wieder."_s);
                return;
            }
            m_links.confirmDeletions();
        }
        for (const CardDavLink &link : std::as_const(here)) {
            locate(link.addressId);
            m_table.remove();
            m_local.remove(link.addressId);
            m_links.forget(link.href);
            ++m_report.deletedHere;
        }
        for (const CardDavLink &link : std::as_const(there)) {
            m_handled.insert(link.addressId);
            if (m_book.remove(link.href, link.etag)) {
                m_links.forget(link.href);
                ++m_report.deletedThere;
            } else {
                // Changed there meanwhile: the next sync brings the change back.
                m_leftOver = true;
            }
            step();
        }
    }

    void sendLocal()
    {
        const QList<qint64> ids = m_local.keys();
        QList<qint64> fresh;
        for (qint64 id : ids) {
            if (m_handled.contains(id))
                continue;
            if (const CardDavLink *link = m_links.ofAddress(id)) {
                if (link->hash != m_local.value(id).hash && sendOver(id, link->href, link->etag, link->card))
                    ++m_report.sentChanged;
                step();
            } else {
                fresh.append(id);
                if (fresh.size() == UploadBatch)
                    sendNew(std::exchange(fresh, {}));
            }
        }
        sendNew(fresh);
    }

    // New cards of records go a batch at a time, several requests at once,
    // each linked as soon as the server has it.
    static constexpr int UploadBatch = 10 * DavClient::Parallel;

    void sendNew(const QList<qint64> &ids)
    {
        QList<CardDavBook::Upload> uploads;
        QList<QByteArray> hashes;
        for (qint64 id : ids) {
            const QByteArray local = cardOf(id).first;
            hashes.append(hashOf(local));
            uploads.append({m_book.newHref(), CardForServer(local), {}});
        }
        m_book.putAll(uploads, [&](qsizetype index, const CardDavBook::Written &written) {
            const CardDavBook::Upload &upload = uploads.at(index);
            if (!written.done)
                throw VelmoraError(u"Der Server hat die neue Karte %1 abgelehnt, weil es sie schon gibt."_s.arg(upload.href));
            m_links.store({ids.at(index), upload.href, written.etag, hashes.at(index), upload.card});
            ++m_report.sentNew;
            step();
        });
    }

    SqlTable &m_table;
    const AddressCard::FieldIndex m_fields;   // of m_table, looked up once for every card
    CardDavBook &m_book;
    const Handlers &m_handlers;
    CardDavLinks m_links;
    const QHash<QString, AddressCard::TelTypes> m_telTypes;   // by AddrId
    CardDavReport m_report;
    QHash<qint64, Local> m_local;
    QMultiHash<QString, qint64> m_byAddrId;   // the records as the sync began
    QSet<qint64> m_handled;   // records this sync dealt with already
    int m_done = 0;
    int m_total = 0;
    bool m_leftOver = false;   // something waits for the next sync
};

CardDavSync::CardDavSync(SqlTable &addresses, CardDavBook &book, Handlers handlers)
    : m_addresses(addresses), m_book(book), m_handlers(std::move(handlers))
{
}

CardDavReport CardDavSync::run()
{
    return Run(*this).go();
}
