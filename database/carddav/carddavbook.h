#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class DavClient;
struct DavReply;
struct DavRequest;

// A card's place in the address book: its href (the path, percent-encoded,
// as every answer of the server is normalised to) and its ETag.
struct CardDavEntry
{
    QString href;
    QByteArray etag;
};

struct CardDavCard
{
    QString href;
    QByteArray etag;
    QByteArray data;
};

// What changed in the address book since a sync token.
struct CardDavChanges
{
    QList<CardDavEntry> changed;
    QStringList removed;
    QByteArray syncToken;
};

// One CardDAV address book on a server. Every request raises VelmoraError
// with a German message when the server cannot be reached or refuses it.
class CardDavBook
{
public:
    // The cards one addressbook-multiget asks for.
    static constexpr int FetchBatch = 200;

    CardDavBook(DavClient &client, const QUrl &url);

    // The address book a URL leads to: the URL itself when it names one,
    // else the first address book of the user's principal, found through
    // current-user-principal (or /.well-known/carddav) and
    // addressbook-home-set.
    static QUrl discover(DavClient &client, const QUrl &given);

    const QUrl &url() const { return m_url; }
    // Every card with its ETag (PROPFIND, Depth 1).
    QList<CardDavEntry> list();
    // The changes since token (empty: every card) through sync-collection;
    // nothing when the server offers no sync-collection or refuses the token.
    std::optional<CardDavChanges> changesSince(const QByteArray &token);
    // The cards of hrefs (addressbook-multiget, FetchBatch at a time); a card
    // gone meanwhile is left out.
    QList<CardDavCard> fetch(const QStringList &hrefs);

    struct Written
    {
        bool done = false;   // false: the card on the server is not the one etag named
        QByteArray etag;     // the new ETag, empty when the server gave none
    };
    // Stores card at href: as a new card when etag is empty (If-None-Match),
    // else only over the version etag names (If-Match).
    Written put(const QString &href, const QByteArray &card, const QByteArray &etag);
    struct Upload
    {
        QString href;
        QByteArray card;
        QByteArray etag;
    };
    // Stores the cards as put() does, several at a time; done gets each
    // upload's index and result as it comes and may raise, which stops the rest.
    void putAll(const QList<Upload> &uploads, const std::function<void(qsizetype, const Written &)> &done);
    // Deletes the card when it is still the version etag names; true when it
    // is gone (also when it was already).
    bool remove(const QString &href, const QByteArray &etag);
    // A free href for a new card.
    QString newHref() const;

private:
    DavRequest putRequest(const Upload &upload) const;
    static Written writtenOf(const DavReply &reply, const QString &href);
    QString normalised(const QString &href) const;
    QUrl urlOf(const QString &href) const;

    DavClient &m_client;
    QUrl m_url;
};
