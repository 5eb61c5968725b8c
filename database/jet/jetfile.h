#pragma once

#include "database/jet/jetcolumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class JetTable;
class JetReaderProcess;

// Asked every tenth of a second while the reader works; false stops it.
using JetAlive = std::function<bool()>;

// A database file of Microsoft's Jet engine (Access 97 to 2003). The file
// is read by the reader program velmora-jetread, a child process, so that
// a damaged file that crashes or hangs libmdb cannot take the program with
// it: a reader that crashes, fails or sends nothing for StallSeconds is
// stopped and the file refused. Read only. Raises DatabaseError with a
// message naming the file (and the table) when the file cannot be read, and
// when alive answered false.
class JetFile
{
public:
    static constexpr int StallSeconds = 5;

    explicit JetFile(const QString &fileName, JetAlive alive = {});
    ~JetFile();
    JetFile(const JetFile &) = delete;
    JetFile &operator=(const JetFile &) = delete;

    QString fileName() const { return m_fileName; }
    // 3 or 4.
    int version() const { return m_version; }
    // The user tables in the order of the catalog; system tables are left out.
    QStringList tableNames() const { return m_tables; }
    std::unique_ptr<JetTable> table(const QString &name);

private:
    QString m_fileName;
    JetAlive m_alive;
    int m_version = 0;
    QStringList m_tables;
};

// A forward reader over the records of one table.
//
// Values come as QVariant: null, qint64 (integers), QString (texts, memos,
// replication IDs as {8-4-4-4-12}), double (single and double numbers, where
// a single becomes the double of its shortest decimal text, as Access shows
// it; currency, whose four decimals a double keeps exactly up to 10^11),
// QDateTime (whole seconds), bool, QByteArray (OLE objects and binary
// columns, byte for byte). A column added after a record was written is null
// in it (no for a yes/no column).
class JetTable
{
public:
    ~JetTable();
    JetTable(const JetTable &) = delete;
    JetTable &operator=(const JetTable &) = delete;

    QString name() const { return m_name; }
    const QList<JetColumn> &columns() const { return m_columns; }
    // The record count the table's definition keeps.
    qint64 rowCount() const { return m_rowCount; }
    // Reads the next record; false after the last. Raises DatabaseError for
    // a record or value that cannot be read exactly.
    bool next();
    const QVariantList &row() const { return m_row; }

private:
    friend class JetFile;
    explicit JetTable(std::unique_ptr<JetReaderProcess> reader);

    std::unique_ptr<JetReaderProcess> m_reader;
    QString m_name;
    qint64 m_rowCount = 0;
    QList<JetColumn> m_columns;
    QVariantList m_row;
};
