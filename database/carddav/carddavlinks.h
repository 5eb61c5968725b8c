#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class Engine;

// An address record's card on the server, as both were at the last sync.
struct CardDavLink
{
    qint64 addressId = 0;   // Address.Id
    QString href;
    QByteArray etag;        // of the server's card
    QByteArray hash;        // of the record's card, hex SHA-1
    QByteArray card;        // the server's card as last seen or sent
};

// The links of one address book and its sync state, kept in tables of
// their own (CardDavLink, CardDavBook) that are created when missing. Every
// change is written at once, so a sync broken off keeps what it did.
class CardDavLinks
{
public:
    CardDavLinks(Engine &engine, const QString &book);

    const QHash<QString, CardDavLink> &all() const { return m_links; }
    const CardDavLink *ofHref(const QString &href) const;
    const CardDavLink *ofAddress(qint64 addressId) const;
    void store(const CardDavLink &link);
    void forget(const QString &href);

    // The server's token after the last complete sync; empty before it.
    const QByteArray &syncToken() const { return m_syncToken; }
    void setSyncToken(const QByteArray &token);
    // Whether the user agreed once that deletions go to the other side.
    bool deletionsConfirmed() const { return m_deletionsConfirmed; }
    void confirmDeletions();

private:
    void createTables();
    void storeBook();

    Engine &m_engine;
    QString m_book;
    QHash<QString, CardDavLink> m_links;
    QHash<qint64, QString> m_hrefOfAddress;
    QByteArray m_syncToken;
    bool m_deletionsConfirmed = false;
    bool m_bookStored = false;
};
