#pragma once

#include "testserver.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Where a module test keeps its database: a SQLite file in a folder of its
// own, or a scratch database on the test run's MariaDB server.
class ModuleDatabase
{
public:
    // "SQLite" or "MariaDB".
    explicit ModuleDatabase(const QString &backend, const QString &fileName = QStringLiteral("Address.mdb"));

    bool onServer() const { return m_server != nullptr; }
    // The file path for SQLite, the connection text for the server.
    QString connection() const;
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QString m_file;
    std::unique_ptr<TestServer::ScratchDatabase> m_server;
};

// The backends every module test runs on; a test on "MariaDB" skips without
// a server (VELMORA_REQUIRE_SERVER).
inline const char *const ModuleBackends[] = {"SQLite", "MariaDB"};
