#pragma once

#include "database/jet/jetcolumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QIODevice;
class JetReaderTable;

// A database file of Microsoft's Jet engine read in this process through
// libmdb. Read only. A damaged file can crash or hang libmdb, so the suite
// runs it in a reader program of its own (RunJetReader) and reads the file
// through JetFile. Raises DatabaseError when the file cannot be read.
class JetReader
{
public:
    explicit JetReader(const QString &fileName);
    ~JetReader();
    JetReader(const JetReader &) = delete;
    JetReader &operator=(const JetReader &) = delete;

    // 3 or 4.
    int version() const;
    // The user tables in the order of the catalog; system tables are left out.
    QStringList tableNames() const;
    std::unique_ptr<JetReaderTable> table(const QString &name);

private:
    struct Handle;
    QString m_fileName;
    std::unique_ptr<Handle> m_handle;
};

// A forward reader over the records of one table, values as JetTable gives them.
class JetReaderTable
{
public:
    ~JetReaderTable();
    JetReaderTable(const JetReaderTable &) = delete;
    JetReaderTable &operator=(const JetReaderTable &) = delete;

    QString name() const { return m_name; }
    const QList<JetColumn> &columns() const { return m_columns; }
    qint64 rowCount() const;
    // Reads the next record; false after the last. Raises DatabaseError for
    // a record or value that cannot be read exactly.
    bool next();
    const QVariantList &row() const { return m_row; }

private:
    friend class JetReader;
    struct State;
    JetReaderTable(const QString &name, std::unique_ptr<State> state);
    QVariant value(int column, int start, int size, bool isNull);

    QString m_name;
    std::unique_ptr<State> m_state;
    QList<JetColumn> m_columns;
    QVariantList m_row;
};

// The reader program: with arguments "file" writes the catalog of the Jet
// file to out, with "file table" the table and its records (see jetstream.h).
// Returns the exit code.
int RunJetReader(const QStringList &arguments, QIODevice &out);
