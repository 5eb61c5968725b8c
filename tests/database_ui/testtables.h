#pragma once

#include "database/dataset/memtable.h"

#include <QStringList>

#include <memory>

// An open MemTable with a field of each kind the data-aware controls show:
// Id (auto-increment), Name (string 20), Code (string 5, read-only), Amount
// (float), Born (date), Active (boolean), Flag (string 5), Note (memo),
// Picture (graphic); three records.
std::unique_ptr<MemTable> controlTable();

// The backends on a database engine: every one but MemTable.
QStringList engineBackendNames();
