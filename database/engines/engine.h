#pragma once

#include "database/engines/databaseerror.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The SQL flavour an engine speaks; it decides name quoting and the few
// statements the dataset layer writes itself.
enum class EngineDialect { Sqlite, MySql, PostgreSql, Firebird, SqlServer, Odbc };

// One column of a table or of a result, as the database declares it.
struct ColumnInfo
{
    QString name;
    // Type word as declared, lower case, without size: "varchar", "memo",
    // "integer", "logical", "currency", "datetime", "image" ... Empty for
    // result columns that are expressions.
    QString declaredType;
    int size = -1;         // -1 when the declaration gives none
    int precision = -1;    // -1 when the declaration gives none
    bool notNull = false;
    bool primaryKey = false;
    bool autoIncrement = false;
    // The database fills the column itself when an insert leaves it out (a
    // declared default, a generated value). True where the engine cannot tell.
    bool hasDefault = false;
    // 1-based place in the primary key, 0 when not part of it.
    int keyPosition = 0;
};

// A value as the engine keeps it, read without a QVariant by readers of
// millions of values; its text is valid until the cursor moves on.
struct StoredCell
{
    enum class Kind { Unread, Null, Integer, Real, Text };
    Kind kind = Kind::Unread;   // Unread: the engine offers no such value (then Cursor::value())
    qint64 integer = 0;
    double real = 0;
    QByteArrayView text;   // the bytes as stored, UTF-8 unless another program wrote others
};

// A forward cursor over the rows of one statement. It starts before the
// first row; values are valid after next() returned true.
//
// Values come back as QVariant: null, qint64, double, QString or QByteArray
// (SQLite keeps no other storage classes; server engines may also return
// QDate, QTime, QDateTime and bool). Interpreting them by declared type is the
// dataset layer's task.
class Cursor
{
public:
    virtual ~Cursor() = default;

    virtual int columnCount() const = 0;
    virtual QList<ColumnInfo> columns() const = 0;
    // Advances to the next row; false when none is left.
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;
    // The value as stored; Unread where the engine does not offer it.
    virtual StoredCell storedCell(int column) const;
    // storedCell() of count columns from first, into cells: one call a row.
    virtual void storedCells(int first, int count, StoredCell *cells) const;
    // A text value as UTF-8 (storedCell()'s text); false when the value is no
    // text or the engine does not offer it (then value()).
    bool utf8Text(int column, QByteArrayView &text) const;

    QStringList columnNames() const;
    QVariantList row() const;
};

// A statement without a result set, prepared once and run many times with
// other parameters, such as the insert of an import. It must not outlive the
// connection it was prepared on; run after a close it raises DatabaseError.
class Statement
{
public:
    virtual ~Statement() = default;
    // Returns the rows affected (-1 when the database does not report it).
    virtual qint64 exec(const QVariantList &params) = 0;
};

// One open connection to one database. Every method that talks to the
// database raises DatabaseError on failure.
//
// Statements take positional "?" parameters bound from a QVariantList; values
// never go into the statement text. Bound QDate, QTime and QDateTime become
// ISO texts ("yyyy-MM-dd", "hh:mm:ss", "yyyy-MM-dd hh:mm:ss") on SQLite, bool
// becomes 0 or 1, QByteArray a blob.
class Engine
{
public:
    virtual ~Engine() = default;

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Open for reading only: the user may not change the database.
    virtual bool isReadOnly() const { return false; }
    // What a change of a read-only database is refused with.
    static QString readOnlyMessage(const QString &displayName);
    virtual EngineDialect dialect() const = 0;
    // The database for messages: file name, or server and database name;
    // never a password.
    virtual QString displayName() const = 0;

    // Runs a statement without a result set; returns the rows affected
    // (-1 when the database does not report it).
    virtual qint64 exec(const QString &sql, const QVariantList &params = {}) = 0;
    virtual std::unique_ptr<Cursor> query(const QString &sql, const QVariantList &params = {}) = 0;
    // The statement kept ready for many runs; by default each run is an exec().
    virtual std::unique_ptr<Statement> prepare(const QString &sql);
    // The key of the row inserted last on this connection.
    virtual QVariant lastInsertId() = 0;

    // User tables only, sorted by name without regard to letter case.
    virtual QStringList tableNames() = 0;
    // Empty when the table does not exist.
    virtual QList<ColumnInfo> columns(const QString &table) = 0;
    bool hasTable(const QString &table);
    // The primary key's columns in key order.
    QStringList primaryKey(const QString &table);

    // Transactions do not nest; prefer Transaction below.
    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // A long run of write transactions (an import's batches) begins or ends;
    // an engine may keep its waits for the disk until the end. Called
    // outside a transaction.
    virtual void setBulkWrite(bool) {}

    // A table or column name quoted for this dialect.
    QString quoteName(const QString &name) const;
    // A condition that holds while column still holds stored exactly as
    // this engine gave it back (null included), its values appended to
    // parameters: the check of a compare-and-set update. Texts compare byte
    // for byte, so a change of letter case or of trailing blanks counts.
    QString storedValueMatch(const QString &quotedColumn, const QVariant &stored, QVariantList &parameters) const;
    // An SQL expression comparing texts without regard to letter case,
    // umlauts included: the folded form of expr.
    virtual QString foldExpression(const QString &expr) const;
    // A condition an index of the engine can answer that holds at least
    // every row whose column equals text without regard to letter case (or
    // begins with it, for prefix); its values go to parameters. Empty when
    // the engine has none.
    virtual QString caseBlindCandidates(const QString &column, const QString &text, bool prefix,
                                        QVariantList &parameters) const;
    // An SQL expression that orders texts in German order (GermanSortKey):
    // the server's German collation where it has one, else the folded form.
    virtual QString sortExpression(const QString &expr) const;
};

// Rolls back on destruction unless committed.
class Transaction
{
public:
    explicit Transaction(Engine &engine);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Engine &m_engine;
    bool m_done = false;
};
