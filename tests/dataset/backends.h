#pragma once

#include "database/dataset/dataset.h"

#include <QString>
#include <QVariantList>

#include <memory>

// The same small table on every kind of dataset, so that one suite checks
// that they all keep the cursor and editing rules.
//
// Fields: Id (auto-increment), Name (varchar 30, required), City (varchar 30),
// Amount (float), Born (date), Active (logical).
struct TestRow
{
    QString name;
    QString city;
    double amount;
    QString born;   // yyyy-MM-dd, empty for null
    bool active;
};

class Backend
{
public:
    virtual ~Backend() = default;
    virtual QString name() const = 0;
    // An open dataset over a fresh table holding rows, in that order. Name
    // is required unless nameOptional.
    virtual std::unique_ptr<DataSet> create(const QList<TestRow> &rows, bool nameOptional = false) = 0;
    // Runs a statement on the table's engine; false for MemTable.
    virtual bool exec(const QString &sql) { return false; }
    // Reads the stored Name column in storage order, past the dataset.
    virtual QStringList storedNames() = 0;
};

// table names the table, so that suites running at the same time on one
// server keep apart.
std::unique_ptr<Backend> makeBackend(const QString &name, const QString &table = QStringLiteral("Person"));
// MemTable and SQLite always; MariaDB and PostgreSQL when the test command
// started them (VELMORA_TEST_MYSQL, VELMORA_TEST_PGSQL), and in CI, where a
// missing server must fail.
QStringList backendNames();

// Five rows with umlauts, a null date and mixed letter case.
QList<TestRow> sampleRows();

// The Name values of the dataset from first to last (moves the cursor).
QStringList names(DataSet &dataSet);
