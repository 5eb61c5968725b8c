#pragma once

#include "database/dataset/dataset.h"
#include "database/engines/engine.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A fresh table on an engine: Id (auto-increment), Title (varchar 20), Note
// and Doc (memo), with one record whose Title is "eins" and whose memos are
// null. Each suite names its own table, as suites share the server.
class FieldTable
{
public:
    FieldTable(const QString &engineName, const QString &table);
    ~FieldTable();

    DataSet &dataSet() { return *m_dataSet; }
    // The stored value of column of the first record, read past the dataset.
    QVariant stored(const QString &column);

    // SQLite always; MariaDB when the test command started a server, and in
    // CI, where a missing server must fail.
    static QStringList engineNames();

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<DataSet> m_dataSet;
    QString m_table;
};
