#pragma once

#include "database/engines/connection.h"

#include <memory>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Statement generation and execution for one connection: completes the
// connection string, detects the SQL dialect, builds the engine map, turns
// schema text into CREATE statements and runs statements, stored blocks and
// the few questions the modules ask (highest id, record count, names).
//
// The connection belongs to its owner; TADOLib closes it only at the start
// of ADOOpen and never frees it. Database errors propagate as DatabaseError.
class SqlQuery;

class TADOLib
{
public:
    TADOLib();
    ~TADOLib();
    TADOLib(const TADOLib &) = delete;
    TADOLib &operator=(const TADOLib &) = delete;

    // Statement logging: 0 none, 1 each statement as an information
    // message, 2 appended to "log.txt".
    quint32 Log = 0;
    // Appends "Exclusive=1;" to the connection string on open.
    bool Exclusive = false;
    // Schema text and stored statement blocks.
    QStringList DBCom;
    // name=value lines: the dialect's type words, quotes and CREATE option.
    QStringList EngMap;
    // name=value text replacements applied by getSql, in order.
    QStringList SqlChg;
    // Scratch list holding the lines of one section.
    QStringList sTemp;
    QString SQLDialect;
    QString FieldStart;
    QString FieldEnd;
    // The connection string as completed by the last ADOOpen.
    QString ConStr;
    // The connection in use; not owned. Null again once its owner frees it.
    QPointer<Connection> ADOCon;
    // The module's own query on ADOCon.
    std::unique_ptr<SqlQuery> ADOQuery;

    bool ADOOpen(Connection *ADO, const QString &ConStr, const QString &DB = {}, const QString &Usr = {},
                 const QString &Pw = {});
    // Records affected (-1 when not reported), 0 for an empty statement or
    // empty stored block, -1 when the connection is not open. A statement
    // without a blank names a stored block of DBCom. Values go in params.
    int ADOExec(Connection *ADO, const QString &sql, const QString &Eng = {}, const QVariantList &params = {});
    int ADOExec(const QString &sql, const QString &Eng = {});
    // Every line its own statement; the sum of the results.
    int ADOExec(const QStringList &sql, const QString &Eng = {});
    // A statement the user typed, run as it stands on ADOCon: no stored
    // block, no replacements; logged as every statement is. Records affected
    // as ADOExec gives them; raises DatabaseError for a statement the
    // database refuses.
    int ExecUserSQL(const QString &sql);

    // Closes the query, sets its statement and opens it; true when active.
    // No stored-block lookup here.
    bool QueryOpen(SqlQuery *query, const QString &sql, const QString &Eng = {}, const QVariantList &params = {});
    bool QueryOpen(const QString &sql, const QString &Eng = {}, const QVariantList &params = {});

    int getMaxId(const QString &Tab, const QString &Field, int inc);
    int getRecCt(const QString &Tab);
    // Each name followed by ",".
    QString GetTableNames();
    QString GetFieldNames(const QString &Tab);

    void CreaEngMap(const QString &Eng);
    QString getCreateTable(const QString &tab, const QStringList &fl) const;
    QString getCreateIndex(const QString &tab, const QString &idx) const;
    void CreateAllTables(const QString &Tabs = {});
    // What CreateAllTables runs for one table: its CREATE TABLE statement,
    // then its index statements.
    QStringList getCreateStatements(const QString &tab);
    QString getSql(const QString &sql) const;

    // The dialect a connection string implies.
    static QString DetectDialect(const QString &connectionString);
    // The connection string a file name or string becomes.
    static QString CompleteConnectionString(const QString &conStr, bool exclusive);

private:
    QString engMapValue(const QString &key) const;
    void setEngMapValue(const QString &key, const QString &value);
    QString quoted(const QString &name) const;
    QString prepared(const QString &sql, const QString &Eng) const;
    void logStatement(const QString &sql) const;
    qint64 firstInteger(const QString &sql);

    QMetaObject::Connection m_closedLink;
};

// Makes sure folder path exists: mode 0 only tests, 1 creates it with its
// missing parents, 2 asks first.
bool EnsureFolder(const QString &path, int mode);

// Creates an empty database file. SQLite has no database password, so a
// non-empty password is refused rather than ignored; an existing file is
// never overwritten. Raises DatabaseError; returns true.
bool CreateJetDatabase(const QString &file, const QString &password = {});
