#pragma once

#include <QVariant>

// Compares two field values the way sorting and locating do: null first,
// texts without regard to letter case (umlauts included, as filters compare
// them), numbers and dates by value. Returns <0, 0 or >0.
int compareValues(const QVariant &left, const QVariant &right);
