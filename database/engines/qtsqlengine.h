#pragma once

#include "database/engines/engine.h"

#include <QSqlDatabase>

// A database server reached through a Qt SQL driver: QMYSQL (MySQL,
// MariaDB), QIBASE (Firebird, InterBase), QPSQL (PostgreSQL) or QODBC (any
// ODBC source, for example SQL Server through FreeTDS).
class QtSqlEngine final : public Engine
{
public:
    struct Settings
    {
        QString driver;     // Qt driver name, "QMYSQL" ...
        EngineDialect dialect = EngineDialect::Odbc;
        QString host;
        int port = -1;
        QString database;   // for QODBC the whole ODBC connection string
        QString user;
        QString password;
        QString options;    // Qt connect options, "UNIX_SOCKET=/run/x.sock;..."
    };

    explicit QtSqlEngine(Settings settings);
    ~QtSqlEngine() override;

    void open() override;
    void close() override;
    bool isOpen() const override;
    EngineDialect dialect() const override { return m_settings.dialect; }
    QString displayName() const override;

    qint64 exec(const QString &sql, const QVariantList &params = {}) override;
    std::unique_ptr<Cursor> query(const QString &sql, const QVariantList &params = {}) override;
    QVariant lastInsertId() override;

    QStringList tableNames() override;
    QList<ColumnInfo> columns(const QString &table) override;

    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_inTransaction; }

    QString sortExpression(const QString &expr) const override;

private:
    QString cleaned(const QString &message) const;
    QSqlDatabase checkedDatabase() const;
    QList<ColumnInfo> mySqlColumns(const QString &table);
    QList<ColumnInfo> postgreSqlColumns(const QString &table);

    Settings m_settings;
    QString m_connectionName;
    QVariant m_lastInsertId;
    bool m_inTransaction = false;
    // PostgreSQL built with ICU has its German order.
    bool m_icuGerman = false;
};
