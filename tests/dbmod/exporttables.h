#pragma once

#include "database/dataset/memtable.h"

#include <QByteArray>
#include <QString>

#include <memory>

// An in-memory table of every kind of field the exports treat apart:
// Id (auto-increment), Name (string 40), Amount (currency), Note (memo),
// Picture (blob), Born (date), Active (boolean).
std::unique_ptr<MemTable> makeMixedTable();
void appendMixed(MemTable &table, const QString &name, double amount, const QString &note,
                 const QByteArray &picture = QByteArray());

// An in-memory table of one text field, Name, holding records records, that
// raises a DatabaseError when its record failAt (from 0) is read, as a
// dataset whose connection breaks half-way does.
class FailingTable : public MemTable
{
public:
    FailingTable(int records, int failAt);

    const int failAt;

protected:
    QVector<QVariant> rowValues(int row) override;
};

QByteArray readAll(const QString &fileName);
