#include "radicaleserver.h"

#include "database/carddav/davclient.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

using namespace Qt::StringLiterals;

QString FreshPassword()
{
    QString password;
    for (int i = 0; i < 20; ++i)
        password.append(QChar(u'a' + QRandomGenerator::global()->bounded(26)));
    return password;
}

quint16 FreeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

RadicaleServer::RadicaleServer(Scheme scheme, Storage storage, Login login) : m_storage(storage)
{
    m_password = FreshPassword();
    m_port = FreeLoopbackPort();
    QFile users(m_dir.filePath(u"users"_s));
    users.open(QIODevice::WriteOnly);
    users.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    users.write((m_user + u':' + m_password + u'\n').toUtf8());
    QString tls;
    if (scheme == Scheme::Https) {
        const QString certificate = m_dir.filePath(u"cert.pem"_s);
        const QString key = m_dir.filePath(u"key.pem"_s);
        QProcess::execute(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"2"_s,
                                         u"-subj"_s, u"/CN=127.0.0.1"_s, u"-keyout"_s, key, u"-out"_s, certificate});
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificate);
        if (!certificates.isEmpty())
            m_digest = certificates.first().digest(QCryptographicHash::Sha256).toHex();
        tls = u"ssl = True\ncertificate = %1\nkey = %2\n"_s.arg(certificate, key);
    }
    QString access = u"[auth]\ntype = htpasswd\nhtpasswd_filename = %1\nhtpasswd_encryption = plain\ndelay = 0\n"
                    "[rights]\ntype = owner_only\n"_s.arg(users.fileName());
    if (login == Login::ByProxy) {
        QFile rights(m_dir.filePath(u"rights"_s));
        rights.open(QIODevice::WriteOnly);
        rights.write("[everyone]\nuser: .*\ncollection: .*\npermissions: RrWw\n");
        access = u"[auth]\ntype = none\n[rights]\ntype = from_file\nfile = %1\n"_s.arg(rights.fileName());
    }
    QFile config(m_dir.filePath(u"config"_s));
    config.open(QIODevice::WriteOnly);
    config.write(u"[server]\nhosts = 127.0.0.1:%1\n%2%3"
                 "[storage]\nfilesystem_folder = %4\n"
                 "[web]\ntype = none\n"
                 "[logging]\nlevel = warning\n"_s.arg(m_port)
                     .arg(tls, access, m_dir.filePath(u"collections"_s))
                     .toUtf8());
}

RadicaleServer::~RadicaleServer()
{
    kill();
}

QString RadicaleServer::program()
{
    return QStandardPaths::findExecutable(u"radicale"_s);
}

bool RadicaleServer::start()
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    const QString config = m_dir.filePath(u"config"_s);
    if (m_storage == Storage::Synced) {
        m_process.start(program(), {u"-C"_s, config});
    } else {
        // Radicale's own interpreter, named by its program's first line.
        QFile script(program());
        script.open(QIODevice::ReadOnly);
        const QString python = QString::fromUtf8(script.readLine().mid(2).trimmed());
        m_process.start(python, {u"-c"_s,
                                 u"import sys\n"
                                 "from radicale import config, server\n"
                                 "configuration = config.load([(sys.argv[1], False)])\n"
                                 "configuration.update({'storage': {'_filesystem_fsync': 'False'}}, 'benchmark', privileged=True)\n"
                                 "server.serve(configuration)\n"_s,
                                 config});
    }
    if (!m_process.waitForStarted()) {
        m_error = u"Radicale does not start: "_s + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(200))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    m_error = u"Radicale did not come up: "_s + QString::fromUtf8(m_process.readAll());
    kill();
    return false;
}

void RadicaleServer::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QUrl RadicaleServer::root() const
{
    return QUrl(u"%1://127.0.0.1:%2/"_s.arg(m_digest.isEmpty() ? u"http"_s : u"https"_s).arg(m_port));
}

QString RadicaleServer::addressBookFolder() const
{
    return m_dir.filePath(u"collections/collection-root/%1/book"_s.arg(m_user));
}

QUrl RadicaleServer::createAddressBook()
{
    DavClient client(m_user, m_password);
    client.setAcceptedCertificate(m_digest);
    // Sent at once, since a Radicale without a login of its own never asks.
    const DavClient::Headers login{{"Authorization", "Basic " + (m_user + u':' + m_password).toUtf8().toBase64()}};
    const QUrl principal = root().resolved(QUrl(m_user + u'/'));
    // The principal's collection comes with its owner's first request.
    client.send("PROPFIND", principal, {}, {{"Depth", "0"}, login.first()});
    const QUrl book = principal.resolved(QUrl(u"book/"_s));
    client.send("MKCOL", book, R"(<?xml version="1.0" encoding="utf-8"?>
<d:mkcol xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:carddav"><d:set><d:prop>
<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype><d:displayname>Adressen</d:displayname>
</d:prop></d:set></d:mkcol>)",
                login);
    return book;
}
