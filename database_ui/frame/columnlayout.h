#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A grid's columns as text: a comma list of field names, each optionally
// followed by ":" and a width in pixels ("Name:120,Firstname,City:0").
struct ColumnSpec
{
    QString field;
    int width = 0;   // from the leading digits; 0 for the default width
};

QList<ColumnSpec> parseColumnSpec(const QString &text);
QString columnSpecText(const QList<ColumnSpec> &columns);

// A stored layout merged with the columns present: stored items of fields
// no longer present are dropped, present fields the layout lacks are
// appended without width, so stored order and widths win for known columns.
QString mergeColumnLayout(const QString &stored, const QStringList &present);
