#pragma once

#include <memory>

#include "database/engines/engine.h"

struct sqlite3;
class SqliteStatementCache;
struct BusyWait;

// The embedded engine: one SQLite database file.
//
// The file is shared with other running programs (busy timeout, write-ahead
// log, immediate write transactions). Statements written for Access are
// adapted where SQLite differs: "create index ... with primary" and "alter
// table ... add constraint ... primary key" give the table its primary key,
// "autoincrement" / "counter" columns become SQLite auto-increment keys, and
// memo columns get text affinity. Declared types stay as written, so
// columns() reads back what the schema declared.
class SqliteEngine final : public Engine
{
public:
    enum class OpenMode { ExistingFile, CreateFile };

    explicit SqliteEngine(const QString &fileName, OpenMode mode = OpenMode::ExistingFile);
    ~SqliteEngine() override;

    QString fileName() const { return m_fileName; }
    // Keeps other programs out of the file while open; set before open().
    void setExclusive(bool exclusive) { m_exclusive = exclusive; }
    // The native handle while open, for registering functions.
    sqlite3 *handle() const { return m_db; }

    void open() override;
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    bool isReadOnly() const override { return m_readOnly; }
    EngineDialect dialect() const override { return EngineDialect::Sqlite; }
    QString displayName() const override { return m_fileName; }

    qint64 exec(const QString &sql, const QVariantList &params = {}) override;
    std::unique_ptr<Cursor> query(const QString &sql, const QVariantList &params = {}) override;
    std::unique_ptr<Statement> prepare(const QString &sql) override;
    QVariant lastInsertId() override;

    QStringList tableNames() override;
    QList<ColumnInfo> columns(const QString &table) override;

    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    // With a write-ahead log, the batches are not synced to the disk one by
    // one but together at the end. A killed program still leaves every batch
    // it committed; a power loss before the end may take back the last ones,
    // never one before another.
    void setBulkWrite(bool bulk) override;

    QString foldExpression(const QString &expr) const override;
    // Answered by an index on "column COLLATE NOCASE".
    QString caseBlindCandidates(const QString &column, const QString &text, bool prefix,
                                QVariantList &parameters) const override;
    QString sortExpression(const QString &expr) const override;

    // Milliseconds a statement waits for another program's lock while that
    // program makes no progress; as long as it writes, the wait goes on.
    static constexpr int BusyTimeout = 5000;
    // Set before open().
    void setBusyTimeout(int milliseconds) { m_busyTimeout = milliseconds; }

private:
    // An open handle, or DatabaseError.
    sqlite3 *connect(const QByteArray &name, int flags);
    sqlite3 *checkedHandle() const;
    qint64 execPlain(const QString &sql, const QVariantList &params);
    void addPrimaryKey(const QString &indexName, const QString &table, const QStringList &fields);
    [[noreturn]] void fail(const QString &what) const;

    QString m_fileName;
    OpenMode m_mode;
    bool m_exclusive = false;
    bool m_readOnly = false;
    int m_busyTimeout = BusyTimeout;
    bool m_bulkWrite = false;
    // What a bulk write puts back at its end.
    QByteArray m_syncSetting;
    std::unique_ptr<BusyWait> m_busy;
    sqlite3 *m_db = nullptr;
    std::shared_ptr<SqliteStatementCache> m_statements;
};
