// The change protocol of DataSet: what models and data-aware controls read
// and the signals that tell them what changed.

#include "database/dataset/dataset.h"

#include <exception>

int DataSet::shownCount() const
{
    return recordCount() + (m_state == State::Insert ? 1 : 0);
}

ShownRecord DataSet::shownRecord(int recNo)
{
    ShownRecord record;
    if (!isActive() || recNo < 1 || recNo > shownCount())
        return record;
    int row = recNo - 1;
    if (m_state == State::Insert) {
        if (row == m_insertRow) {
            record.status = ShownRecord::Status::Present;
            record.values = m_buffer;
            return record;
        }
        if (row > m_insertRow)
            --row;
    } else if (m_state == State::Edit && row == m_row) {
        record.status = ShownRecord::Status::Present;
        record.values = m_buffer;
        return record;
    }
    try {
        record.values = rowValues(row);
        record.status = record.values.isEmpty() && fieldCount() > 0 ? ShownRecord::Status::Gone
                                                                     : ShownRecord::Status::Present;
    } catch (const VelmoraError &error) {
        record.status = ShownRecord::Status::Failed;
        record.error = error.message();
    } catch (const std::exception &error) {
        record.status = ShownRecord::Status::Failed;
        record.error = QString::fromLocal8Bit(error.what());
    }
    return record;
}

int DataSet::recNoOfBookmark(const Bookmark &bookmark) const
{
    if (!isActive() || !bookmark.isValid())
        return 0;
    return rowOfKey(bookmark) + 1;
}

void DataSet::notifyRecordChanged(int recNo)
{
    ++m_revision;
    if (!controlsDisabled())
        Q_EMIT recordChanged(recNo);
}

void DataSet::notifyRecordsInserted(int recNo)
{
    ++m_revision;
    if (!controlsDisabled())
        Q_EMIT recordsInserted(recNo, 1);
}

void DataSet::notifyRecordsRemoved(int recNo)
{
    ++m_revision;
    if (!controlsDisabled())
        Q_EMIT recordsRemoved(recNo, 1);
}

void DataSet::notifyReset()
{
    ++m_revision;
    if (!controlsDisabled())
        Q_EMIT recordsReset();
}
