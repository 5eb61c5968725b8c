#pragma once

#include <QString>

class DataSet;

// One condition "[Field] op value " for a field and the user's value, by the
// field's type letter; dialect is the caller's SQL dialect word, empty for a
// filter the dataset evaluates itself. Empty when no condition can be made.
QString MakeFilterCond(DataSet *dataSet, const QString &field, const QString &op,
                       const QString &value, const QString &dialect = QString());

// Puts cond in front of the dataset's filter and switches filtering on;
// returns whether the dataset is filtered afterwards.
bool AddFilterCond(DataSet *dataSet, const QString &cond);

// Filters on one field from a typed comparison ("Mei", ">5", "+<>null",
// empty or "*" to switch filtering off); "?" asks the user for it. True when
// a filter was set or removed; a refused filter restores the previous one.
bool DBFieldFilter(DataSet *dataSet, const QString &field, const QString &input);
