#pragma once

#include "database/engines/engine.h"

#include <QObject>

#include <memory>

// A connection component: a connection string and default database that
// are set first, then opened into an engine. Datasets use engine() while
// the connection is open and follow its opened and closed signals.
class Connection : public QObject
{
    Q_OBJECT

public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    QString connectionString() const { return m_connectionString; }
    void setConnectionString(const QString &connectionString) { m_connectionString = connectionString; }
    QString defaultDatabase() const { return m_defaultDatabase; }
    void setDefaultDatabase(const QString &database) { m_defaultDatabase = database; }

    // Raises DatabaseError when the database cannot be opened.
    void open(const QString &user = {}, const QString &password = {});
    void close();
    bool connected() const;
    // The open engine; nullptr while closed.
    Engine *engine() const;

signals:
    void opened();
    void closed();

private:
    QString m_connectionString;
    QString m_defaultDatabase;
    std::unique_ptr<Engine> m_engine;
};
