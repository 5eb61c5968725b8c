#include "database/dbmod/exportcolumns.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/fieldlists.h"
#include "database/dbmod/fieldvalues.h"

QVector<ExportColumn> ExportColumns(DataSet *dataSet, const QString &fields)
{
    QStringList entries;
    ExpandFieldList(dataSet, entries, fields);
    QVector<ExportColumn> columns;
    columns.reserve(entries.size());
    for (const QString &entry : std::as_const(entries)) {
        ExportColumn column;
        const qsizetype arrow = entry.indexOf(QLatin1String("->"));
        column.name = arrow < 0 ? entry : entry.left(arrow);
        column.caption = arrow < 0 ? entry : entry.mid(arrow + 2);
        column.field = dataSet->findField(column.name);
        column.spec = column.field ? QString::number(column.field->index()) : column.name;
        column.letter = FieldTypeLetter(dataSet, column.spec);
        column.isText = column.letter == QLatin1String("s") || column.letter == QLatin1String("m");
        columns.append(column);
    }
    return columns;
}

QString ExportText(DataSet *dataSet, const ExportColumn &column)
{
    if (column.isText)
        return column.field->value().toString();
    return FieldAsText(dataSet, column.spec);
}

int VisitExportRecords(DataSet *dataSet, int count, const std::function<bool()> &visit)
{
    if (!dataSet->isActive() || dataSet->isEmpty())
        return 0;
    if (count <= 0)
        dataSet->first();
    int visited = 0;
    for (;;) {
        ++visited;
        if (!visit() || visited == count)
            break;
        dataSet->next();
        if (dataSet->eof())
            break;
    }
    return visited;
}
