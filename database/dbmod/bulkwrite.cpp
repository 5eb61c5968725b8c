#include "database/dbmod/bulkwrite.h"

#include "database/dataset/sqltable.h"
#include "database/engines/engine.h"

#include <QScopeGuard>

#include <thread>

BulkWrite::BulkWrite(DataSet *dataSet)
{
    auto *table = qobject_cast<SqlTable *>(dataSet);
    Engine *engine = table ? table->engine() : nullptr;
    if (!engine || !engine->isOpen() || engine->dialect() != EngineDialect::Sqlite || engine->inTransaction())
        return;
    engine->setBulkWrite(true);
    try {
        engine->beginTransaction();
    } catch (const DatabaseError &) {
        engine->setBulkWrite(false);
        throw;
    }
    m_engine = engine;
}

BulkWrite::~BulkWrite()
{
    if (!m_engine)
        return;
    try {
        m_engine->commit();
    } catch (const DatabaseError &) {
        try {
            m_engine->rollback();
        } catch (const DatabaseError &) {
            // The error that ended the run is the one the caller sees.
        }
    }
    try {
        m_engine->setBulkWrite(false);
    } catch (const DatabaseError &) {
        // As above.
    }
}

void BulkWrite::written(int records)
{
    if (!m_engine) {
        m_committed += records;
        return;
    }
    m_pending += records;
    if (m_pending < BatchSize)
        return;
    m_engine->commit();
    m_committed += m_pending;
    m_pending = 0;
    // Another program's import waiting for the lock takes it now; taking it
    // straight back would keep that one waiting until this import is done.
    std::this_thread::sleep_for(HandOver);
    m_engine->beginTransaction();
}

void BulkWrite::finish()
{
    if (!m_engine)
        return;
    Engine *engine = m_engine;
    m_engine = nullptr;
    try {
        engine->commit();
        m_committed += m_pending;
        m_pending = 0;
    } catch (const DatabaseError &) {
        const auto restore = qScopeGuard([engine] {
            try {
                engine->setBulkWrite(false);
            } catch (const DatabaseError &) {
                // The commit's error is the one the caller sees.
            }
        });
        engine->rollback();
        throw;
    }
    engine->setBulkWrite(false);
}
