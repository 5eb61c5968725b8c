#include "database/dbmod/fieldlists.h"

#include "database/dataset/dataset.h"
#include "foundation/texts.h"

void GetFieldNameList(DataSet *dataSet, QStringList &list)
{
    list.clear();
    if (dataSet && dataSet->isActive())
        list = dataSet->fieldNames();
}

QString FieldNamesDelimited(DataSet *dataSet)
{
    QStringList names;
    GetFieldNameList(dataSet, names);
    return names.join(QLatin1Char(';'));
}

void ExpandFieldList(DataSet *dataSet, QStringList &list, const QString &spec)
{
    list.clear();
    if (spec.isEmpty() || spec == QLatin1String("*")) {
        GetFieldNameList(dataSet, list);
        return;
    }
    const QString separator = DetectSeparator(spec);
    const QStringList entries = QString(spec).replace(separator, QLatin1String(",")).split(QLatin1Char(','));

    QString expanded = spec;
    const int star = static_cast<int>(expanded.indexOf(QLatin1Char('*')));
    if (star >= 0)
        expanded.replace(star, 1, FieldNamesDelimited(dataSet).replace(QLatin1Char(';'), separator));
    list = expanded.split(separator);

    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        const QString &line = list.at(i);
        bool drop = line.isEmpty() || line.startsWith(QLatin1Char('-')) || entries.contains(QLatin1Char('-') + line);
        for (int earlier = 0; earlier < i && !drop; ++earlier)
            drop = list.at(earlier).compare(line, Qt::CaseInsensitive) == 0;
        if (drop)
            list.removeAt(i);
    }
}

QString FieldListText(DataSet *dataSet, const QString &spec)
{
    if (!dataSet || !dataSet->isActive())
        return QString();
    QStringList list;
    ExpandFieldList(dataSet, list, spec);
    QString text;
    for (const QString &entry : std::as_const(list))
        text += entry + QLatin1Char(',');
    return text;
}
