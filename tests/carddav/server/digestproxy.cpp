#include "digestproxy.h"

#include "radicaleserver.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

const QString Realm = u"Velmora-Test"_s;

} // namespace

DigestProxy::DigestProxy(const RadicaleServer &radicale)
{
    m_password = FreshPassword();
    m_port = FreeLoopbackPort();
    QFile users(m_dir.filePath(u"htdigest"_s));
    users.open(QIODevice::WriteOnly);
    users.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray secret = (radicale.user() + u':' + Realm + u':' + m_password).toUtf8();
    users.write((radicale.user() + u':' + Realm + u':').toUtf8() + QCryptographicHash::hash(secret, QCryptographicHash::Md5).toHex()
                + '\n');
    QFile config(m_dir.filePath(u"lighttpd.conf"_s));
    config.open(QIODevice::WriteOnly);
    config.write(u"server.document-root = \"%1\"\n"
                 "server.bind = \"127.0.0.1\"\n"
                 "server.port = %2\n"
                 "server.errorlog = \"%3\"\n"
                 "server.modules = (\"mod_auth\", \"mod_authn_file\", \"mod_proxy\")\n"
                 "auth.backend = \"htdigest\"\n"
                 "auth.backend.htdigest.userfile = \"%4\"\n"
                 "auth.require = (\"\" => (\"method\" => \"digest\", \"algorithm\" => \"MD5\", \"realm\" => \"%5\", "
                 "\"require\" => \"valid-user\"))\n"
                 "proxy.server = (\"\" => ((\"host\" => \"127.0.0.1\", \"port\" => %6)))\n"_s.arg(m_dir.path())
                     .arg(m_port)
                     .arg(m_dir.filePath(u"error.log"_s), users.fileName(), Realm)
                     .arg(radicale.port())
                     .toUtf8());
}

DigestProxy::~DigestProxy()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString DigestProxy::program()
{
    const QString found = QStandardPaths::findExecutable(u"lighttpd"_s);
    return found.isEmpty() ? QStandardPaths::findExecutable(u"lighttpd"_s, {u"/usr/sbin"_s}) : found;
}

bool DigestProxy::start()
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program(), {u"-D"_s, u"-f"_s, m_dir.filePath(u"lighttpd.conf"_s)});
    if (!m_process.waitForStarted()) {
        m_error = u"lighttpd does not start: "_s + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    QFile log(m_dir.filePath(u"error.log"_s));
    log.open(QIODevice::ReadOnly);
    m_error = u"lighttpd did not come up: "_s + QString::fromUtf8(m_process.readAll() + log.readAll());
    return false;
}

QUrl DigestProxy::root() const
{
    return QUrl(u"http://127.0.0.1:%1/"_s.arg(m_port));
}
