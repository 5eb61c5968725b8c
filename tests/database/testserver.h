#pragma once

#include "database/engines/engine.h"

#include <QList>
#include <QString>

#include <memory>

// The servers that the test command starts for the run: a MariaDB
// (tools/mariadb-test.sh) and a PostgreSQL (tools/postgresql-test.sh).
namespace TestServer {

enum class Server { MariaDb, PostgreSql };

// The connection string from VELMORA_TEST_MYSQL or VELMORA_TEST_PGSQL; empty
// when that server does not run.
QString connectionString(Server server = Server::MariaDb);
QString name(Server server);
// True in CI, where a missing server is a failure and not a reason to skip.
bool required();
// Both servers, for suites that run on each (VELMORA_REQUIRE_SERVER_OF skips
// or fails those that do not run).
QList<Server> all();

// A database of its own for one test, dropped again on destruction, so that
// suites running side by side never meet.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(Server server = Server::MariaDb);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    QString name() const { return m_name; }
    // The server connection string with this database.
    QString connectionString() const;

private:
    Server m_server;
    QString m_name;
    std::unique_ptr<Engine> m_admin;
};

} // namespace TestServer

// Skips without the server, fails in CI.
#define VELMORA_REQUIRE_SERVER_OF(server)                                                          \
    do {                                                                                           \
        if (TestServer::connectionString(server).isEmpty()) {                                      \
            if (TestServer::required())                                                            \
                FAIL() << TestServer::name(server).toStdString()                                  \
                       << " is not running: the test command did not start it";                  \
            GTEST_SKIP() << "no " << TestServer::name(server).toStdString()                       \
                         << " server (run the tests through tools/test.sh)";                      \
        }                                                                                          \
    } while (false)

#define VELMORA_REQUIRE_SERVER() VELMORA_REQUIRE_SERVER_OF(TestServer::Server::MariaDb)
