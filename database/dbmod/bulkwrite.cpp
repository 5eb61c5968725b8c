#include "database/dbmod/bulkwrite.h"

#include "database/dataset/sqltable.h"
#include "database/engines/engine.h"

BulkWrite::BulkWrite(DataSet *dataSet)
{
    auto *table = qobject_cast<SqlTable *>(dataSet);
    Engine *engine = table ? table->engine() : nullptr;
    if (!engine || !engine->isOpen() || engine->dialect() != EngineDialect::Sqlite || engine->inTransaction())
        return;
    engine->beginTransaction();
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
}

void BulkWrite::written(int records)
{
    m_pending += records;
    if (!m_engine || m_pending < BatchSize)
        return;
    m_engine->commit();
    m_pending = 0;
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
    } catch (const DatabaseError &) {
        engine->rollback();
        throw;
    }
}
