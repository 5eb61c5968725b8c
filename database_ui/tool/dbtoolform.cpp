#include "database_ui/tool/dbtoolform.h"

#include "database_ui/tool/dbtool.h"
#include "database_ui/tool/dbtoolinstance.h"

void DbToolForm::search(DataSet *dataSet, const QString &fields, const QString &field)
{
    DbTool()->Search(dataSet, fields, field);
}

bool DbToolForm::searchFilter(DataSet *dataSet, const QString &fields, const QString &field)
{
    return DbTool()->SearchFilter(dataSet, fields, field);
}

bool DbToolForm::fieldFilter(DataSet *dataSet, const QString &fields, const QString &field)
{
    return DbTool()->FieldFilter(dataSet, fields, field);
}

bool DbToolForm::filter(DataSet *dataSet, const QString &fields, bool setFilter, const QString &sqlDialect)
{
    return DbTool()->Filter(dataSet, fields, setFilter, sqlDialect);
}

bool DbToolForm::sort(DataSet *dataSet, const QString &fields, int ct)
{
    return DbTool()->Sort(dataSet, fields, ct);
}

QString DbToolForm::sortStr() const
{
    return DbTool()->SortStr;
}

bool DbToolForm::setValue(DataSet *dataSet, const QString &fields)
{
    return DbTool()->setValue(dataSet, fields);
}

bool DbToolForm::chgValue(DataSet *dataSet, const QString &fields)
{
    return DbTool()->chgValue(dataSet, fields);
}

bool DbToolForm::dbExport(DataSet *dataSet, const QString &fields)
{
    return DbTool()->DBExport(dataSet, fields) > 0;
}

bool DbToolForm::dbImport(DataSet *dataSet, const QString &fields)
{
    return DbTool()->DBImport(dataSet, fields) > 0;
}

bool DbToolForm::exportToExcel(DataSet *dataSet, const QString &fields)
{
    DbTool()->ExportToExcel(dataSet, fields);
    return true;
}

bool DbToolForm::selField(const QString &offered, QString &chosen)
{
    return DbTool()->selField(offered, chosen);
}

bool DbToolForm::selFields(const QString &header, DataSet *dataSet, const QString &target, QString &mapping)
{
    TdbTool *tool = DbTool();
    if (!tool->selFields(header, dataSet, target))
        return false;
    mapping = tool->Fields;
    return true;
}

void DbToolForm::dok(DataSet *dataSet, const QString &kind, const QString &fields)
{
    DbTool()->Dok(dataSet, kind, fields);
}

void DbToolForm::dok(const QStringList &lines)
{
    DbTool()->Dok(lines);
}

void DbToolForm::memo(DataSet *dataSet, const QString &field, bool readOnly)
{
    DbTool()->Memo(dataSet, field, readOnly);
}

void DbToolForm::image(DataSet *dataSet, const QString &field, const QString &fileName)
{
    DbTool()->Image(dataSet, field, fileName);
}

void DbToolForm::blob(DataSet *dataSet, const QString &field, const QString &fileName)
{
    DbTool()->Blob(dataSet, field, fileName);
}
