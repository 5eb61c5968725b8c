#include "foundation/writeback.h"

#include <fcntl.h>

namespace {

constexpr qint64 Step = qint64(4) << 20;

} // namespace

void WriteBack::written(int handle, qint64 end)
{
    if (end - m_started < Step)
        return;
    // It only starts the writing: a failure shows at the fsync.
    ::sync_file_range(handle, m_started, end - m_started, SYNC_FILE_RANGE_WRITE);
    m_started = end;
}
