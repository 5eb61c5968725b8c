#pragma once

#include <QDateTime>

// When the program was built (UTC); SOURCE_DATE_EPOCH, when set at
// configure time, fixes it so that builds can be reproducible.
QDateTime BuildDate();
