#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include "foundation/error.h"

#include <functional>
#include <utility>

class QNetworkReply;

// One request to a WebDAV server.
struct DavRequest
{
    QByteArray method;
    QUrl url;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
};

// One answer of a WebDAV server.
struct DavReply
{
    int status = 0;
    QUrl url;   // where it came from, after redirects
    QByteArray body;
    QByteArray etag;   // the ETag header, quotes and all
    QUrl redirect;     // the Location of a redirect, resolved
};

// HTTP for WebDAV, driven synchronously: each request runs a local event
// loop until its answer, a timeout or a cancel. Basic and Digest logins go
// through QAuthenticator; redirects are followed for every method, never
// from HTTPS to plain HTTP. Raises VelmoraError with a German message for a
// timeout, a refused login, a certificate error, a broken connection or a
// cancel; a server's error status is returned for the caller to judge.
class DavClient
{
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    DavClient(QString user, QString password, int timeoutMs = 30000);

    // At most this many requests run at once, each on a connection of its
    // own, as Qt Network opens no more to one server.
    static constexpr int Parallel = 6;

    DavReply send(const QByteArray &method, const QUrl &url, const QByteArray &body = {},
                  const Headers &headers = {});
    // Sends every request, Parallel at a time, and hands each answer to done
    // as it comes (with the request's index), outside Qt's signal handling:
    // done may raise, which stops the requests still running.
    void sendAll(const QList<DavRequest> &requests, const std::function<void(qsizetype, const DavReply &)> &done);
    // Asked while waiting; true stops the request with "Abgebrochen".
    void setCancelled(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    // The certificate the user accepted once, by its SHA-256 digest (hex):
    // a server showing that one is trusted in spite of its errors.
    void setAcceptedCertificate(const QByteArray &sha256) { m_acceptedCertificate = sha256; }

private:
    DavReply sendOnce(const QByteArray &method, const QUrl &url, const QByteArray &body, const Headers &headers);
    DavReply followed(const DavRequest &request, DavReply reply, int hop);
    QNetworkReply *start(const QByteArray &method, const QUrl &url, const QByteArray &body, const Headers &headers);
    // Runs the event loop until one of replies has finished; raises when cancelled.
    void waitForAny(const QList<QNetworkReply *> &replies);
    DavReply answerOf(QNetworkReply &reply, const QUrl &url);

    QNetworkAccessManager m_manager;
    QString m_user;
    QString m_password;
    int m_timeoutMs;
    std::function<bool()> m_cancelled;
    QByteArray m_acceptedCertificate;
};

// A certificate the system does not trust: the sync stops, and the user
// may accept this one certificate (see setAcceptedCertificate()).
class DavCertificateError : public VelmoraError
{
public:
    DavCertificateError(const QString &message, QString host, QByteArray sha256)
        : VelmoraError(message), m_host(std::move(host)), m_sha256(std::move(sha256))
    {
    }

    const QString &host() const { return m_host; }
    const QByteArray &sha256() const { return m_sha256; }

private:
    QString m_host;
    QByteArray m_sha256;
};

// The message of a cancelled sync, so callers tell it from failures.
QString DavCancelledMessage();
