#pragma once

#include <QString>

class DataSet;

// Moves to the next record whose field text matches text ("Name,City=meier"
// limits the search to a field list). direction 0 searches from the first
// record, above 0 forward from the next one, below 0 backward from the one
// before. Without wholeOnly a field matches when it contains the text; with
// it, only when its whole text equals it. Letter case is ignored. When nothing
// is found the dataset stays on the record it was on.
bool DBFindText(DataSet *dataSet, const QString &text, int direction = 0, bool wholeOnly = false);
