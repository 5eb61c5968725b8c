#pragma once

#include <QString>
#include <QStringList>

class DataSet;

// Appends a description of the dataset's fields to lines (not cleared) in the
// form named by docMode: "doc" padded table, "list", "nam", "crea" CREATE
// TABLE field lines, "" semicolon lines; any other word adds nothing.
// Returns the number of fields described.
int DBTableDoc(const DataSet &dataSet, QStringList &lines, const QString &docMode);
