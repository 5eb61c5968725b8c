#include "testserver.h"

#include "database/engines/enginefactory.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QRegularExpression>

namespace TestServer {

QString connectionString(Server server)
{
    return qEnvironmentVariable(server == Server::MariaDb ? "VELMORA_TEST_MYSQL" : "VELMORA_TEST_PGSQL");
}

QString name(Server server)
{
    return server == Server::MariaDb ? QStringLiteral("MariaDB") : QStringLiteral("PostgreSQL");
}

bool required()
{
    return qEnvironmentVariable("CI") == u"true";
}

QList<Server> all()
{
    return {Server::MariaDb, Server::PostgreSql};
}

ScratchDatabase::ScratchDatabase(Server server)
    : m_server(server)
{
    static QAtomicInteger<int> counter;
    m_name = QStringLiteral("velmora_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    m_admin = createEngine(TestServer::connectionString(server));
    m_admin->open();
    if (server == Server::MariaDb) {
        m_admin->exec(QStringLiteral("drop database if exists ") + m_name);
        m_admin->exec(QStringLiteral("create database ") + m_name
                      + QStringLiteral(" character set utf8mb4 collate utf8mb4_unicode_ci"));
    } else {
        m_admin->exec(QStringLiteral("create database ") + m_name);
    }
}

ScratchDatabase::~ScratchDatabase()
{
    try {
        m_admin->exec(QStringLiteral("drop database if exists ") + m_name
                      + (m_server == Server::PostgreSql ? QStringLiteral(" with (force)") : QString()));
    } catch (const DatabaseError &) {
        // The server goes away with the test run anyway.
    }
}

QString ScratchDatabase::connectionString() const
{
    QString text = TestServer::connectionString(m_server);
    static const QRegularExpression database(QStringLiteral("Database=[^;]*"), QRegularExpression::CaseInsensitiveOption);
    text.replace(database, QStringLiteral("Database=") + m_name);
    return text;
}

} // namespace TestServer
