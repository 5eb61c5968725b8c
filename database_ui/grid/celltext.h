#pragma once

#include "database/dataset/fieldtype.h"

#include <QString>
#include <QVariant>

// The text a grid cell shows for a value: dates and times in the locale's
// short format, memos as "(MEMO)" or their first line, binary values as
// "(GRAPHIC)" or "(BLOB)" (also when null), booleans as no text at all
// (their cell shows a check mark), everything else as the field shows it.
QString cellText(const QVariant &value, FieldType type, bool memoFirstLine);
