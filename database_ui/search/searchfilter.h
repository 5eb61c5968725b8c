#pragma once

#include <QString>
#include <QStringList>

class DataSet;

// How the search form turns what the user typed into a dataset filter. The
// texts go into filter conditions only through MakeFilterCond, which quotes
// them as values; none is ever taken as filter syntax.

// A text without any wildcard ("*", "?", "%", "_") is framed by "*" so that
// it matches inside a value.
QString FramedSearchText(const QString &text);
// One "=" condition per field of fields (any list separator), joined with
// " or "; fields without a condition for text drop out.
QString SearchConditions(DataSet *dataSet, const QString &fields, const QString &text, const QString &dialect);
// Condition rows joined in order: a row's join word ("or", "and") stands
// between it and what stands before, so empty rows leave no dangling word.
// joins[i] belongs to conditions[i]; the first has none.
QString JoinedRows(const QStringList &conditions, const QStringList &joins);
// The quick filter in front of the conditions, in brackets when it holds an
// "or" outside of them.
QString WithQuickFilter(const QString &quickFilter, const QString &conditions);
// The value of the first "name=value" line whose name is name; empty when none.
QString QuickFilterValue(const QStringList &quickFilters, const QString &name);
