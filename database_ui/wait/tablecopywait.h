#pragma once

#include <QString>

#include <memory>

class TfrmWait;

// The wait dialog of a copy of whole tables (the take-over of a Jet
// database): it comes up with the first report and goes with this object,
// and its "Abbrechen" makes advance() answer false.
class TableCopyWait
{
public:
    TableCopyWait();
    ~TableCopyWait();
    TableCopyWait(const TableCopyWait &) = delete;
    TableCopyWait &operator=(const TableCopyWait &) = delete;

    // Shows done of total records of table, for an empty table that the
    // file is read; false once the user stopped.
    bool advance(const QString &table, qint64 done, qint64 total);

private:
    std::unique_ptr<TfrmWait> m_wait;
};
