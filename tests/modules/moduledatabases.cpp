#include "moduledatabases.h"

ModuleDatabase::ModuleDatabase(const QString &backend, const QString &fileName)
    : m_file(m_folder.filePath(fileName))
{
    if (backend == u"MariaDB")
        m_server = std::make_unique<TestServer::ScratchDatabase>();
}

QString ModuleDatabase::connection() const
{
    return m_server ? m_server->connectionString() : m_file;
}
