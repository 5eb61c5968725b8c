#include "database_ui/tool/dbtoolform.h"

#include "database_ui/tool/dbtool.h"
#include "foundation/widgets/singleform.h"

namespace {

TdbTool *tool()
{
    return SingleForm<TdbTool>::instance();
}

} // namespace

void DbToolForm::search(DataSet *dataSet, const QString &fields, const QString &field)
{
    tool()->Search(dataSet, fields, field);
}

bool DbToolForm::searchFilter(DataSet *dataSet, const QString &fields, const QString &field)
{
    return tool()->SearchFilter(dataSet, fields, field);
}

bool DbToolForm::fieldFilter(DataSet *dataSet, const QString &fields, const QString &field)
{
    return tool()->FieldFilter(dataSet, fields, field);
}

bool DbToolForm::filter(DataSet *dataSet, const QString &fields, bool setFilter, const QString &sqlDialect)
{
    return tool()->Filter(dataSet, fields, setFilter, sqlDialect);
}

bool DbToolForm::sort(DataSet *dataSet, const QString &fields, int ct)
{
    return tool()->Sort(dataSet, fields, ct);
}

QString DbToolForm::sortStr() const
{
    return tool()->SortStr;
}

bool DbToolForm::setValue(DataSet *dataSet, const QString &fields)
{
    return tool()->setValue(dataSet, fields);
}

bool DbToolForm::chgValue(DataSet *dataSet, const QString &fields)
{
    return tool()->chgValue(dataSet, fields);
}

bool DbToolForm::dbExport(DataSet *dataSet, const QString &fields)
{
    return tool()->DBExport(dataSet, fields) > 0;
}

bool DbToolForm::dbImport(DataSet *dataSet, const QString &fields)
{
    return tool()->DBImport(dataSet, fields) > 0;
}

bool DbToolForm::exportToExcel(DataSet *dataSet, const QString &fields)
{
    tool()->ExportToExcel(dataSet, fields);
    return true;
}

bool DbToolForm::selField(const QString &offered, QString &chosen)
{
    return tool()->selField(offered, chosen);
}

bool DbToolForm::selFields(const QString &header, DataSet *dataSet, const QString &target, QString &mapping)
{
    if (!tool()->selFields(header, dataSet, target))
        return false;
    mapping = tool()->Fields;
    return true;
}

void DbToolForm::dok(DataSet *dataSet, const QString &kind, const QString &fields)
{
    tool()->Dok(dataSet, kind, fields);
}

void DbToolForm::dok(const QStringList &lines)
{
    tool()->Dok(lines);
}

void DbToolForm::memo(DataSet *dataSet, const QString &field, bool readOnly)
{
    tool()->Memo(dataSet, field, readOnly);
}

void DbToolForm::image(DataSet *dataSet, const QString &field, const QString &fileName)
{
    tool()->Image(dataSet, field, fileName);
}

void DbToolForm::blob(DataSet *dataSet, const QString &field, const QString &fileName)
{
    tool()->Blob(dataSet, field, fileName);
}
