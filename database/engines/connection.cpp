#include "database/engines/connection.h"

#include "database/engines/enginefactory.h"

Connection::Connection(QObject *parent)
    : QObject(parent)
{
}

Connection::~Connection()
{
    if (m_engine)
        m_engine->close();
}

void Connection::open(const QString &user, const QString &password)
{
    if (connected())
        return;
    std::unique_ptr<Engine> engine = createEngine(m_connectionString, m_defaultDatabase, user, password);
    engine->open();
    m_engine = std::move(engine);
    emit opened();
}

void Connection::close()
{
    if (!m_engine)
        return;
    // Datasets let go of the engine before it goes away.
    emit closed();
    m_engine->close();
    m_engine.reset();
}

bool Connection::connected() const
{
    return m_engine && m_engine->isOpen();
}

Engine *Connection::engine() const
{
    return connected() ? m_engine.get() : nullptr;
}
