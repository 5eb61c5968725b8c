#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// A private Radicale CardDAV server for one test: its own storage folder,
// an htpasswd file with a fresh password, plain HTTP on a free loopback
// port (or HTTPS with a throw-away certificate). Stopped on destruction; kill() and start() again keep port and
// storage, as a server that went down and came back.
class RadicaleServer
{
public:
    // Https: with a throw-away self-signed certificate.
    enum class Scheme { Http, Https };

    // Unsynced: without an fsync for every item written, for a throw-away
    // benchmark server (Radicale takes that setting only from its caller).
    enum class Storage { Synced, Unsynced };

    // ByProxy: no login of its own; a web server in front does it (see
    // DigestProxy), and every request that reaches Radicale may do all.
    enum class Login { Own, ByProxy };

    explicit RadicaleServer(Scheme scheme = Scheme::Http, Storage storage = Storage::Synced, Login login = Login::Own);
    ~RadicaleServer();

    // The program, empty when Radicale is not installed.
    static QString program();
    // Starts it; false, with the reason in error(), when it does not come up.
    bool start();
    void kill();
    // Makes an address book "book" for the user; its URL.
    QUrl createAddressBook();
    // The folder of that address book in Radicale's storage, one file a card.
    QString addressBookFolder() const;
    // The process, for its CPU time; 0 when it does not run.
    qint64 processId() const { return m_process.processId(); }

    QUrl root() const;
    quint16 port() const { return m_port; }
    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }
    const QString &error() const { return m_error; }
    // The SHA-256 digest (hex) of the certificate, empty over plain HTTP.
    const QByteArray &certificateDigest() const { return m_digest; }

private:
    QTemporaryDir m_dir;
    Storage m_storage;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_user = QStringLiteral("anna");
    QString m_password;
    QString m_error;
    QByteArray m_digest;
};

// What the private servers share: a fresh password of 20 letters and a
// free loopback port.
QString FreshPassword();
quint16 FreeLoopbackPort();

// Skips without Radicale on a developer's machine, fails in CI.
#define VELMORA_REQUIRE_RADICALE(server)                                                         \
    do {                                                                                         \
        if (RadicaleServer::program().isEmpty()) {                                               \
            if (qgetenv("CI") == "true")                                                         \
                FAIL() << "Radicale is not installed; the CardDAV tests cannot run in CI";       \
            GTEST_SKIP() << "Radicale is not installed";                                         \
        }                                                                                        \
        ASSERT_TRUE((server).start()) << (server).error().toStdString();                        \
    } while (false)
