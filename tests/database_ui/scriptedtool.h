#pragma once

#include "database_ui/navigator/toolform.h"
#include "foundation/error.h"

#include <QStringList>

// A tool form that records what was asked of it and answers as set up:
// field choices give their offer unchanged (or chosenFields), mappings the
// target list, the other pages answer confirmed.
class ScriptedTool final : public ToolForm
{
public:
    ScriptedTool() { setToolForm(this); }
    ~ScriptedTool() override { setToolForm(nullptr); }

    QStringList calls;
    bool confirmed = true;
    QString chosenSort;
    QString chosenFields;   // empty: the offer
    QStringList documents;  // lines shown by dok(lines)
    QString failure;

    void search(DataSet *, const QString &fields, const QString &field) override { record("search", fields + u'|' + field); }
    bool searchFilter(DataSet *, const QString &fields, const QString &field) override { return record("searchFilter", field); }
    bool fieldFilter(DataSet *, const QString &fields, const QString &field) override { return record("fieldFilter", field); }
    bool filter(DataSet *, const QString &fields, bool, const QString &) override { return record("filter", fields); }
    bool sort(DataSet *, const QString &, int ct) override { return record("sort", QString::number(ct)); }
    QString sortStr() const override { return chosenSort; }
    bool setValue(DataSet *, const QString &fields) override { return record("setValue", fields); }
    bool chgValue(DataSet *, const QString &fields) override { return record("chgValue", fields); }
    bool dbExport(DataSet *, const QString &fields) override { return record("dbExport", fields); }
    bool dbImport(DataSet *, const QString &fields) override { return record("dbImport", fields); }
    bool exportToExcel(DataSet *, const QString &fields) override { return record("exportToExcel", fields); }
    bool selField(const QString &offered, QString &chosen) override
    {
        chosen = chosenFields.isEmpty() ? offered : chosenFields;
        return record("selField", offered);
    }
    bool selFields(const QString &header, DataSet *, const QString &target, QString &mapping) override
    {
        mapping = target;
        return record("selFields", header + u'|' + target);
    }
    void dok(DataSet *, const QString &kind, const QString &fields) override { record("dok", kind + u'|' + fields); }
    void dok(const QStringList &lines) override { documents = lines; }
    void memo(DataSet *, const QString &field, bool) override { record("memo", field); }
    void image(DataSet *, const QString &field, const QString &) override { record("image", field); }
    void blob(DataSet *, const QString &field, const QString &) override { record("blob", field); }

private:
    bool record(const char *what, const QString &detail)
    {
        if (!failure.isEmpty())
            throw VelmoraError(failure);
        calls.append(QString::fromLatin1(what) + u':' + detail);
        return confirmed;
    }
};
