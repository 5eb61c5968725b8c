#include "foundation/builddate.h"

QDateTime BuildDate()
{
    return QDateTime::fromSecsSinceEpoch(qint64(VELMORA_BUILD_EPOCH), Qt::UTC);
}
