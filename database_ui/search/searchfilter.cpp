#include "database_ui/search/searchfilter.h"

#include "database/dbmod/filterconditions.h"
#include "database/filter/filterexpression.h"
#include "foundation/texts.h"

QString FramedSearchText(const QString &text)
{
    for (const QChar wildcard : {u'*', u'?', u'%', u'_'}) {
        if (text.contains(wildcard))
            return text;
    }
    return u'*' + text + u'*';
}

QString SearchConditions(DataSet *dataSet, const QString &fields, const QString &text, const QString &dialect)
{
    QStringList conditions;
    for (const QString &field : fields.split(DetectSeparator(fields), Qt::SkipEmptyParts)) {
        const QString condition = MakeFilterCond(dataSet, field.trimmed(), QStringLiteral("="), text, dialect);
        if (!condition.isEmpty())
            conditions.append(condition);
    }
    return conditions.join(QStringLiteral(" or "));
}

QString JoinedRows(const QStringList &conditions, const QStringList &joins)
{
    QString filter;
    for (int i = 0; i < conditions.size(); ++i) {
        if (!filter.isEmpty() && !conditions.at(i).isEmpty())
            filter += u' ' + joins.value(i) + u' ';
        filter += conditions.at(i);
    }
    return filter;
}

QString WithQuickFilter(const QString &quickFilter, const QString &conditions)
{
    if (quickFilter.isEmpty())
        return conditions;
    if (conditions.isEmpty())
        return quickFilter;
    // "a or b" in front of "and" would bind only b to the conditions.
    const QString front = FilterExpression::hasTopLevelOr(quickFilter) ? u'(' + quickFilter + u')' : quickFilter;
    return front + QStringLiteral(" and (") + conditions + u')';
}

QString QuickFilterValue(const QStringList &quickFilters, const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString head = name + u'=';
    for (const QString &line : quickFilters) {
        if (line.startsWith(head, Qt::CaseInsensitive))
            return line.mid(head.size());
    }
    return {};
}
