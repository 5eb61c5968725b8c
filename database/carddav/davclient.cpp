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

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxRedirects = 5;
constexpr const char *LoginTried = "velmoraLoginTried";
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
    // login; answering it again would only loop.
    QObject::connect(&m_manager, &QNetworkAccessManager::authenticationRequired, &m_manager,
                     [this](QNetworkReply *reply, QAuthenticator *authenticator) {
                         if (m_user.isEmpty() || reply->property(LoginTried).toBool())
                             return;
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
    QUrl target = url;
    for (int hop = 0;; ++hop) {
        DavReply reply = sendOnce(method, target, body, headers);
        if (!isRedirect(reply.status) || !reply.redirect.isValid())
            return reply;
        if (hop == MaxRedirects)
            throw VelmoraError(u"Der Server %1 leitet zu oft weiter."_s.arg(hostOf(url)));
        if (target.scheme() == u"https" && reply.redirect.scheme() != u"https")
            throw VelmoraError(u"Der Server %1 leitet von einer verschlüsselten zu einer unverschlüsselten Adresse weiter; "
                               u"das wird nicht befolgt."_s.arg(hostOf(target)));
        target = reply.redirect;
    }
}

DavReply DavClient::sendOnce(const QByteArray &method, const QUrl &url, const QByteArray &body, const Headers &headers)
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
    QNetworkReply *reply = m_manager.sendCustomRequest(request, method, body);
    const std::unique_ptr<QNetworkReply> owner(reply);
    bool cancelled = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    if (m_cancelled) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (m_cancelled()) {
                cancelled = true;
                reply->abort();
            }
        });
        poll.start(100);
    }
    if (!reply->isFinished())
        loop.exec();
    poll.stop();

    if (cancelled)
        throw VelmoraError(DavCancelledMessage());
    const QString host = hostOf(url);
    const QString ssl = reply->property(SslProblems).toString();
    if (!ssl.isEmpty())
        throw DavCertificateError(u"Das Zertifikat des Servers %1 ist nicht vertrauenswürdig (%2). Der Abgleich wurde beendet."_s
                                      .arg(host, ssl),
                                  host, reply->property(SslDigest).toByteArray());
    DavReply answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.url = url;
    if (answer.status == 401)
        throw VelmoraError(m_user.isEmpty()
                               ? u"Der Server %1 verlangt eine Anmeldung; es ist kein Benutzer eingestellt."_s.arg(host)
                               : u"Der Server %1 hat die Anmeldung als \"%2\" abgelehnt (Benutzer oder Kennwort falsch)."_s
                                     .arg(host, m_user));
    if (answer.status == 0) {
        switch (reply->error()) {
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
            throw VelmoraError(u"Die Verbindung zum Server %1 ist gescheitert (%2)."_s.arg(host, reply->errorString()));
        }
    }
    answer.body = reply->readAll();
    answer.etag = reply->rawHeader("ETag");
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (location.isValid())
        answer.redirect = url.resolved(location);
    return answer;
}
