#pragma once

#include <QString>
#include <QStringList>

class DataSet;

// Field-list texts: entries separated by ",", "<br>", "|", ";" or a tab; "*"
// for all fields (alone, empty, or once inside a list), "-Name" to leave a
// field out, "Source->Target" kept as written; repeats (any case) are kept
// at their first place only.

// Fills list with one entry per line.
void ExpandFieldList(DataSet *dataSet, QStringList &list, const QString &spec);
// The expanded entries each followed by ","; empty when the dataset is closed.
QString FieldListText(DataSet *dataSet, const QString &spec);
// The field names in order; empty when the dataset is closed.
void GetFieldNameList(DataSet *dataSet, QStringList &list);
// The field names joined by ";"; empty when the dataset is closed.
QString FieldNamesDelimited(DataSet *dataSet);
