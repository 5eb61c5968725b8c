#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

class RadicaleServer;

// lighttpd on a free loopback port in front of a Radicale that has no login
// of its own (RadicaleServer::Login::ByProxy): it takes only HTTP Digest
// logins (MD5, qop auth) of the Radicale's user with a fresh password and
// hands the requests on. Stopped on destruction.
class DigestProxy
{
public:
    explicit DigestProxy(const RadicaleServer &radicale);
    ~DigestProxy();

    // The program, empty when lighttpd is not installed.
    static QString program();
    // false, with the reason in error(), when it does not come up.
    bool start();

    QUrl root() const;
    const QString &password() const { return m_password; }
    const QString &error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_password;
    QString m_error;
};
