#pragma once

#include "database/dataset/dataset.h"
#include "database/engines/engine.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A fresh table "Notes" on an engine: Id (auto-increment), Title (varchar 20),
// Note and Doc (memo), with one record whose Title is "eins" and whose memos
// are null.
class FieldTable
{
public:
    explicit FieldTable(const QString &engineName);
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
};
