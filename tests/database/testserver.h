#pragma once

#include "database/engines/engine.h"

#include <QString>

#include <memory>

// The MariaDB server that tools/mariadb-test.sh starts for the test run.
namespace TestServer {

// The connection string from VELMORA_TEST_MYSQL; empty when no server runs.
QString connectionString();
// True in CI, where a missing server is a failure and not a reason to skip.
bool required();

// A database of its own for one test, dropped again on destruction, so that
// suites running side by side never meet.
class ScratchDatabase
{
public:
    ScratchDatabase();
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    QString name() const { return m_name; }
    // The server connection string with this database.
    QString connectionString() const;

private:
    QString m_name;
    std::unique_ptr<Engine> m_admin;
};

} // namespace TestServer

// Skips without a server, fails in CI.
#define VELMORA_REQUIRE_SERVER()                                                                   \
    do {                                                                                           \
        if (TestServer::connectionString().isEmpty()) {                                            \
            if (TestServer::required())                                                            \
                FAIL() << "VELMORA_TEST_MYSQL is not set: the MariaDB server did not start";       \
            GTEST_SKIP() << "no MariaDB server (run the tests through tools/test.sh)";             \
        }                                                                                          \
    } while (false)
