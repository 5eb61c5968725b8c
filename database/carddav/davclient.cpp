#include "database/carddav/davclient.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxRedirects = 5;
constexpr const char *LoginTried = "velmoraLoginTried";
constexpr const char *LoginRefused = "velmoraLoginRefused";
constexpr const char *SslProblems = "velmoraSslProblems";
constexpr const char *SslDigest = "velmoraSslDigest";

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString hostOf(const QUrl &url)
{
    return url.port() > 0 ? u"%1:%2"_s.arg(url.host()).arg(url.port()) : url.host();
}

} // namespace

QString DavCancelledMessage()
{
    return u"Der Abgleich wurde abgebrochen."_s;
}

DavClient::DavClient(QString user, QString password, int timeoutMs)
    : m_user(std::move(user)), m_password(std::move(password)), m_timeoutMs(timeoutMs)
{
    // A second question for the same request means the server refused the
    // login: the request stops there, since answering again would only loop.
    QObject::connect(&m_manager, &QNetworkAccessManager::authenticationRequired, &m_manager,
                     [this](QNetworkReply *reply, QAuthenticator *authenticator) {
                         if (m_user.isEmpty())
                             return;
                         if (reply->property(LoginTried).toBool()) {
                             reply->setProperty(LoginRefused, true);
                             reply->abort();
                             return;
                         }
                         reply->setProperty(LoginTried, true);
                         authenticator->setUser(m_user);
                         authenticator->setPassword(m_password);
                     });
    QObject::connect(&m_manager, &QNetworkAccessManager::sslErrors, &m_manager,
                     [this](QNetworkReply *reply, const QList<QSslError> &errors) {
                         const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
                         const QByteArray digest = peer.digest(QCryptographicHash::Sha256).toHex();
                         if (!m_acceptedCertificate.isEmpty() && digest == m_acceptedCertificate) {
                             reply->ignoreSslErrors(errors);
                             return;
                         }
                         QStringList texts;
                         for (const QSslError &error : errors)
                             texts.append(error.errorString());
                         reply->setProperty(SslProblems, texts.join(u"; "_s));
                         reply->setProperty(SslDigest, digest);
                     });
}

DavReply DavClient::send(const QByteArray &method, const QUrl &url, const QByteArray &body, const Headers &headers)
{
    const DavRequest request{method, url, body, headers};
    return followed(request, sendOnce(method, url, body, headers), 0);
}

// The answer at the end of reply's redirects.
DavReply DavClient::followed(const DavRequest &request, DavReply reply, int hop)
{
    QUrl target = request.url;
    for (;; ++hop) {
        if (!isRedirect(reply.status) || !reply.redirect.isValid())
            return reply;
        if (hop == MaxRedirects)
            throw VelmoraError(u"Der Server %1 leitet zu oft weiter."_s.arg(hostOf(request.url)));
        if (target.scheme() == u"https" && reply.redirect.scheme() != u"https")
            throw VelmoraError(u"Der Server %1 leitet von einer verschlüsselten zu einer unverschlüsselten Adresse weiter; "
                               u"das wird nicht befolgt."_s.arg(hostOf(target)));
        target = reply.redirect;
        reply = sendOnce(request.method, target, request.body, request.headers);
    }
}

void DavClient::sendAll(const QList<DavRequest> &requests, const std::function<void(qsizetype, const DavReply &)> &done)
{
    // Deleting a reply that runs stops it.
    std::vector<std::pair<qsizetype, std::unique_ptr<QNetworkReply>>> running;
    qsizetype next = 0;
    while (next < requests.size() || !running.empty()) {
        while (running.size() < Parallel && next < requests.size()) {
            const DavRequest &request = requests.at(next);
            running.emplace_back(next, start(request.method, request.url, request.body, request.headers));
            ++next;
        }
        QList<QNetworkReply *> replies;
        for (const auto &[index, reply] : running)
            replies.append(reply.get());
        waitForAny(replies);
        for (auto it = running.begin(); it != running.end();) {
            if (!it->second->isFinished()) {
                ++it;
                continue;
            }
            const qsizetype index = it->first;
            const std::unique_ptr<QNetworkReply> reply = std::move(it->second);
            it = running.erase(it);
            done(index, followed(requests.at(index), answerOf(*reply, requests.at(index).url), 0));
        }
    }
}

QNetworkReply *DavClient::start(const QByteArray &method, const QUrl &url, const QByteArray &body, const Headers &headers)
{
    if (m_cancelled && m_cancelled())
        throw VelmoraError(DavCancelledMessage());
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/xml; charset=utf-8"));
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return m_manager.sendCustomRequest(request, method, body);
}

void DavClient::waitForAny(const QList<QNetworkReply *> &replies)
{
    if (std::any_of(replies.cbegin(), replies.cend(), [](const QNetworkReply *reply) { return reply->isFinished(); }))
        return;
    bool cancelled = false;
    QEventLoop loop;
    for (QNetworkReply *reply : replies)
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    if (m_cancelled) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (m_cancelled()) {
                cancelled = true;
                loop.quit();
            }
        });
        poll.start(100);
    }
    loop.exec();
    if (cancelled) {
        for (QNetworkReply *reply : replies)
            reply->abort();
        throw VelmoraError(DavCancelledMessage());
    }
}

DavReply DavClient::sendOnce(const QByteArray &method, const QUrl &url, const QByteArray &body, const Headers &headers)
{
    const std::unique_ptr<QNetworkReply> reply(start(method, url, body, headers));
    waitForAny({reply.get()});
    return answerOf(*reply, url);
}

DavReply DavClient::answerOf(QNetworkReply &reply, const QUrl &url)
{
    const QString host = hostOf(url);
    const QString ssl = reply.property(SslProblems).toString();
    if (!ssl.isEmpty())
        throw DavCertificateError(u"Das Zertifikat des Servers %1 ist nicht vertrauenswürdig (%2). Der Abgleich wurde beendet."_s
                                      .arg(host, ssl),
                                  host, reply.property(SslDigest).toByteArray());
    DavReply answer;
    answer.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.url = url;
    if (answer.status == 401 || reply.property(LoginRefused).toBool())
        throw VelmoraError(m_user.isEmpty()
                               ? u"Der Server %1 verlangt eine Anmeldung; es ist kein Benutzer eingestellt."_s.arg(host)
                               : u"Der Server %1 hat die Anmeldung als \"%2\" abgelehnt (Benutzer oder Kennwort falsch)."_s
                                     .arg(host, m_user));
    if (answer.status == 0) {
        switch (reply.error()) {
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
        {
            const int seconds = (m_timeoutMs + 999) / 1000;
            throw VelmoraError(u"Der Server %1 hat nicht innerhalb %2 geantwortet."_s.arg(
                host, seconds == 1 ? u"einer Sekunde"_s : u"von %1 Sekunden"_s.arg(seconds)));
        }
        case QNetworkReply::ConnectionRefusedError:
            throw VelmoraError(u"Der Server %1 nimmt keine Verbindung an."_s.arg(host));
        case QNetworkReply::HostNotFoundError:
            throw VelmoraError(u"Den Server %1 gibt es nicht."_s.arg(host));
        default:
            throw VelmoraError(u"Die Verbindung zum Server %1 ist gescheitert (%2)."_s.arg(host, reply.errorString()));
        }
    }
    answer.body = reply.readAll();
    answer.etag = reply.rawHeader("ETag");
    const QUrl location = reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (location.isValid())
        answer.redirect = url.resolved(location);
    return answer;
}
