#pragma once

#include <chrono>

class DataSet;
class Engine;

// Groups the posts of a long run of record changes into transactions of
// BatchSize records on an embedded database, where every single commit
// waits for the disk. Server databases and datasets already inside a
// transaction are left alone: there a failed statement may void the whole
// transaction. A refused record is only that statement's failure on SQLite,
// so a batch keeps the records around it.
class BulkWrite
{
public:
    static constexpr int BatchSize = 10000;
    // The pause between a batch's commit and the next, in which a writer
    // waiting for the lock takes it.
    static constexpr std::chrono::milliseconds HandOver{3};

    explicit BulkWrite(DataSet *dataSet);
    // Commits what was posted, also when an error ends the run.
    ~BulkWrite();
    BulkWrite(const BulkWrite &) = delete;
    BulkWrite &operator=(const BulkWrite &) = delete;

    // Counts written records; commits a full batch.
    void written(int records = 1);
    // Commits; raises DatabaseError when that fails.
    void finish();
    // The records written that are committed so far.
    int committed() const { return m_committed; }

private:
    Engine *m_engine = nullptr;
    int m_pending = 0;
    int m_committed = 0;
};
