#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// What a column of a Jet table holds, as far as the suite can take it over.
enum class JetKind { Text, Memo, Integer, Currency, Float, DateTime, Boolean, Binary, Guid, Unmapped };

struct JetColumn
{
    QString name;
    JetKind kind = JetKind::Unmapped;
    // Characters of a text column; 0 for the other kinds.
    int size = 0;
    // The type as Access names it, for messages.
    QString typeName;
};

class JetTable;

// A database file of Microsoft's Jet engine (Access 97 to 2003), read
// through libmdb. Read only: the file is opened for reading and never
// written. Raises DatabaseError when the file cannot be read.
class JetFile
{
public:
    explicit JetFile(const QString &fileName);
    ~JetFile();
    JetFile(const JetFile &) = delete;
    JetFile &operator=(const JetFile &) = delete;

    QString fileName() const { return m_fileName; }
    // 3 or 4.
    int version() const;
    // The user tables in the order of the catalog; system tables are left out.
    QStringList tableNames() const;
    std::unique_ptr<JetTable> table(const QString &name);

private:
    struct Handle;
    QString m_fileName;
    std::unique_ptr<Handle> m_handle;
};

// A forward reader over the records of one table.
//
// Values come as QVariant: null, qint64 (integers), QString (texts, memos,
// GUIDs), double (single and double numbers, where a single becomes the
// double of its shortest decimal text, as Access shows it; currency, whose
// four decimals a double keeps exactly up to 10^11), QDateTime (whole
// seconds), bool, QByteArray (OLE objects and binary columns, byte for byte).
class JetTable
{
public:
    ~JetTable();
    JetTable(const JetTable &) = delete;
    JetTable &operator=(const JetTable &) = delete;

    QString name() const { return m_name; }
    const QList<JetColumn> &columns() const { return m_columns; }
    // The record count the table's definition keeps.
    qint64 rowCount() const;
    // Reads the next record; false after the last. Raises DatabaseError for
    // a value that cannot be read exactly.
    bool next();
    const QVariantList &row() const { return m_row; }

private:
    friend class JetFile;
    struct State;
    JetTable(const QString &name, std::unique_ptr<State> state);
    QVariant value(int column, int start, int size, bool isNull);

    QString m_name;
    std::unique_ptr<State> m_state;
    QList<JetColumn> m_columns;
    QVariantList m_row;
};
