#include "testserver.h"

#include "database/engines/enginefactory.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QRegularExpression>

namespace TestServer {

QString connectionString()
{
    return qEnvironmentVariable("VELMORA_TEST_MYSQL");
}

bool required()
{
    return qEnvironmentVariable("CI") == u"true";
}

ScratchDatabase::ScratchDatabase()
{
    static QAtomicInteger<int> counter;
    m_name = QStringLiteral("velmora_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    m_admin = createEngine(TestServer::connectionString());
    m_admin->open();
    m_admin->exec(QStringLiteral("drop database if exists ") + m_name);
    m_admin->exec(QStringLiteral("create database ") + m_name
                  + QStringLiteral(" character set utf8mb4 collate utf8mb4_unicode_ci"));
}

ScratchDatabase::~ScratchDatabase()
{
    try {
        m_admin->exec(QStringLiteral("drop database if exists ") + m_name);
    } catch (const DatabaseError &) {
        // The server goes away with the test run anyway.
    }
}

QString ScratchDatabase::connectionString() const
{
    QString text = TestServer::connectionString();
    static const QRegularExpression database(QStringLiteral("Database=[^;]*"), QRegularExpression::CaseInsensitiveOption);
    text.replace(database, QStringLiteral("Database=") + m_name);
    return text;
}

} // namespace TestServer
