#include "database/carddav/carddavbook.h"

#include "database/carddav/davclient.h"
#include "database/carddav/davxml.h"
#include "foundation/error.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QByteArray PropFindDiscovery = R"(<?xml version="1.0" encoding="utf-8"?>
<d:propfind xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:carddav">
 <d:prop><d:resourcetype/><d:current-user-principal/><c:addressbook-home-set/></d:prop>
</d:propfind>)";

const QByteArray PropFindEtags = R"(<?xml version="1.0" encoding="utf-8"?>
<d:propfind xmlns:d="DAV:"><d:prop><d:getetag/><d:resourcetype/></d:prop></d:propfind>)";

QByteArray xmlEscaped(const QByteArray &text)
{
    return QString::fromUtf8(text).toHtmlEscaped().toUtf8();
}

QString hostOf(const QUrl &url)
{
    return url.host();
}

// The statuses a request may answer with; any other is a German error.
void expect(const DavReply &reply, std::initializer_list<int> statuses, const QString &what)
{
    for (int status : statuses) {
        if (reply.status == status)
            return;
    }
    switch (reply.status) {
    case 403:
        throw VelmoraError(u"Der Server %1 verweigert den Zugriff (%2)."_s.arg(hostOf(reply.url), what));
    case 404:
        throw VelmoraError(u"Die Adresse %1 gibt es auf dem Server nicht (%2)."_s.arg(reply.url.toDisplayString(), what));
    case 507:
        throw VelmoraError(u"Der Server %1 hat keinen Platz mehr (%2)."_s.arg(hostOf(reply.url), what));
    default:
        throw VelmoraError(u"Der Server %1 hat mit dem Status %2 geantwortet (%3)."_s.arg(hostOf(reply.url))
                               .arg(reply.status)
                               .arg(what));
    }
}

DavMultiStatus propfind(DavClient &client, const QUrl &url, int depth, const QByteArray &body)
{
    const DavReply reply = client.send("PROPFIND", url, body, {{"Depth", QByteArray::number(depth)}});
    expect(reply, {207}, u"Abfrage von %1"_s.arg(url.path()));
    return ParseMultiStatus(reply.body);
}

QString pathOf(const QUrl &base, const QString &href)
{
    return base.resolved(QUrl(href, QUrl::StrictMode)).path(QUrl::FullyEncoded);
}

bool samePath(const QString &a, const QString &b)
{
    const auto trimmed = [](QString path) {
        while (path.endsWith(u'/'))
            path.chop(1);
        return path;
    };
    return trimmed(a) == trimmed(b);
}

} // namespace

CardDavBook::CardDavBook(DavClient &client, const QUrl &url) : m_client(client), m_url(url)
{
    if (!m_url.path().endsWith(u'/'))
        m_url.setPath(m_url.path() + u'/');
}

QUrl CardDavBook::discover(DavClient &client, const QUrl &given)
{
    if (!given.isValid() || (given.scheme() != u"http" && given.scheme() != u"https"))
        throw VelmoraError(u"\"%1\" ist keine Adresse eines Servers (http:// oder https://)."_s.arg(given.toDisplayString()));
    const auto probe = [&](const QUrl &url, int depth) {
        const DavReply reply = client.send("PROPFIND", url, PropFindDiscovery, {{"Depth", QByteArray::number(depth)}});
        return std::pair(reply, reply.status == 207 ? ParseMultiStatus(reply.body) : DavMultiStatus());
    };
    QString principal;
    QUrl base = given;
    {
        const auto [reply, answer] = probe(given, 0);
        base = reply.url;
        for (const DavResponse &response : answer.responses) {
            if (response.addressBook && samePath(pathOf(base, response.href), base.path(QUrl::FullyEncoded)))
                return base;
            if (!response.principal.isEmpty())
                principal = response.principal;
        }
    }
    if (principal.isEmpty()) {
        const auto [reply, answer] = probe(given.resolved(QUrl(u"/.well-known/carddav"_s)), 0);
        base = reply.url;
        for (const DavResponse &response : answer.responses) {
            if (!response.principal.isEmpty())
                principal = response.principal;
        }
    }
    if (principal.isEmpty())
        throw VelmoraError(u"Unter %1 ist kein CardDAV-Server zu finden."_s.arg(given.toDisplayString()));
    const QUrl principalUrl = base.resolved(QUrl(principal));
    QString home;
    for (const DavResponse &response : probe(principalUrl, 0).second.responses) {
        if (!response.home.isEmpty())
            home = response.home;
    }
    const QUrl homeUrl = principalUrl.resolved(QUrl(home.isEmpty() ? principal : home));
    for (const DavResponse &response : probe(homeUrl, 1).second.responses) {
        if (response.addressBook)
            return homeUrl.resolved(QUrl(response.href));
    }
    throw VelmoraError(u"Auf dem Server %1 hat dieser Benutzer kein Adressbuch."_s.arg(given.host()));
}

QString CardDavBook::normalised(const QString &href) const
{
    return pathOf(m_url, href);
}

QUrl CardDavBook::urlOf(const QString &href) const
{
    return m_url.resolved(QUrl(href, QUrl::StrictMode));
}

QList<CardDavEntry> CardDavBook::list()
{
    QList<CardDavEntry> entries;
    const QString own = m_url.path(QUrl::FullyEncoded);
    for (const DavResponse &response : propfind(m_client, m_url, 1, PropFindEtags).responses) {
        const QString href = normalised(response.href);
        if (samePath(href, own) || href.endsWith(u'/'))
            continue;
        entries.append({href, response.etag});
    }
    return entries;
}

std::optional<CardDavChanges> CardDavBook::changesSince(const QByteArray &token)
{
    const QByteArray body = R"(<?xml version="1.0" encoding="utf-8"?>
<d:sync-collection xmlns:d="DAV:"><d:sync-token>)"
                            + xmlEscaped(token) + R"(</d:sync-token><d:sync-level>1</d:sync-level>
<d:prop><d:getetag/></d:prop></d:sync-collection>)";
    const DavReply reply = m_client.send("REPORT", m_url, body, {{"Depth", "0"}});
    // Refused tokens (403, 409), servers without the report (400, 405, 501).
    if (reply.status != 207)
        return std::nullopt;
    const DavMultiStatus answer = ParseMultiStatus(reply.body);
    if (answer.syncToken.isEmpty())
        return std::nullopt;
    CardDavChanges changes;
    changes.syncToken = answer.syncToken;
    const QString own = m_url.path(QUrl::FullyEncoded);
    for (const DavResponse &response : answer.responses) {
        const QString href = normalised(response.href);
        if (samePath(href, own) || href.endsWith(u'/'))
            continue;
        if (response.status == 404)
            changes.removed.append(href);
        else
            changes.changed.append({href, response.etag});
    }
    return changes;
}

QList<CardDavCard> CardDavBook::fetch(const QStringList &hrefs)
{
    QList<CardDavCard> cards;
    for (qsizetype start = 0; start < hrefs.size(); start += FetchBatch) {
        QByteArray body = R"(<?xml version="1.0" encoding="utf-8"?>
<c:addressbook-multiget xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:carddav">
<d:prop><d:getetag/><c:address-data/></d:prop>)";
        for (const QString &href : hrefs.mid(start, FetchBatch))
            body += "<d:href>" + xmlEscaped(href.toUtf8()) + "</d:href>";
        body += "</c:addressbook-multiget>";
        const DavReply reply = m_client.send("REPORT", m_url, body, {{"Depth", "1"}});
        expect(reply, {207}, u"Abruf der Karten"_s);
        for (const DavResponse &response : ParseMultiStatus(reply.body).responses) {
            if (response.status == 0 && !response.addressData.isEmpty())
                cards.append({normalised(response.href), response.etag, response.addressData});
        }
    }
    return cards;
}

DavRequest CardDavBook::putRequest(const Upload &upload) const
{
    DavClient::Headers headers{{"Content-Type", "text/vcard; charset=utf-8"}};
    headers.append(upload.etag.isEmpty() ? std::pair(QByteArray("If-None-Match"), QByteArray("*"))
                                         : std::pair(QByteArray("If-Match"), upload.etag));
    return {"PUT", urlOf(upload.href), upload.card, headers};
}

CardDavBook::Written CardDavBook::writtenOf(const DavReply &reply, const QString &href)
{
    if (reply.status == 412)
        return {};
    expect(reply, {200, 201, 204}, u"Speichern von %1"_s.arg(href));
    return {true, reply.etag};
}

CardDavBook::Written CardDavBook::put(const QString &href, const QByteArray &card, const QByteArray &etag)
{
    const DavRequest request = putRequest({href, card, etag});
    return writtenOf(m_client.send(request.method, request.url, request.body, request.headers), href);
}

void CardDavBook::putAll(const QList<Upload> &uploads, const std::function<void(qsizetype, const Written &)> &done)
{
    QList<DavRequest> requests;
    for (const Upload &upload : uploads)
        requests.append(putRequest(upload));
    m_client.sendAll(requests, [&](qsizetype index, const DavReply &reply) { done(index, writtenOf(reply, uploads.at(index).href)); });
}

bool CardDavBook::remove(const QString &href, const QByteArray &etag)
{
    DavClient::Headers headers;
    if (!etag.isEmpty())
        headers.append({"If-Match", etag});
    const DavReply reply = m_client.send("DELETE", urlOf(href), {}, headers);
    if (reply.status == 412)
        return false;
    if (reply.status == 404)
        return true;
    expect(reply, {200, 204}, u"Löschen von %1"_s.arg(href));
    return true;
}

QString CardDavBook::newHref() const
{
    return m_url.path(QUrl::FullyEncoded) + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".vcf"_s;
}
