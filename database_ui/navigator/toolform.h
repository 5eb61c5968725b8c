#pragma once

#include <QString>
#include <QStringList>

class DataSet;

// What the database screens need of the application's tool dialogs: one
// form whose operations each show one page modally and report the outcome.
// Field lists ("Felder") use the field-list syntax, empty for all fields.
// The program installs its tool form once; tests install a scripted one.
class ToolForm
{
public:
    virtual ~ToolForm() = default;

    virtual void search(DataSet *dataSet, const QString &fields, const QString &field) = 0;
    // True when a filter was set or removed.
    virtual bool searchFilter(DataSet *dataSet, const QString &fields, const QString &field) = 0;
    virtual bool fieldFilter(DataSet *dataSet, const QString &fields, const QString &field) = 0;
    // True when the user confirmed the page.
    virtual bool filter(DataSet *dataSet, const QString &fields, bool setFilter, const QString &sqlDialect) = 0;
    // True on OK; the order chosen is sortStr() afterwards.
    virtual bool sort(DataSet *dataSet, const QString &fields, int ct) = 0;
    virtual QString sortStr() const = 0;
    virtual bool setValue(DataSet *dataSet, const QString &fields) = 0;
    virtual bool chgValue(DataSet *dataSet, const QString &fields) = 0;
    virtual bool dbExport(DataSet *dataSet, const QString &fields) = 0;
    virtual bool dbImport(DataSet *dataSet, const QString &fields) = 0;
    virtual bool exportToExcel(DataSet *dataSet, const QString &fields) = 0;
    // Offers the fields of offered; on OK chosen holds the fields picked.
    virtual bool selField(const QString &offered, QString &chosen) = 0;
    // Maps the columns of header onto the fields of target (of dataSet); on
    // OK mapping holds the field list an import of the lines takes.
    virtual bool selFields(const QString &header, DataSet *dataSet, const QString &target, QString &mapping) = 0;
    virtual void dok(DataSet *dataSet, const QString &kind, const QString &fields) = 0;
    virtual void dok(const QStringList &lines) = 0;
    virtual void memo(DataSet *dataSet, const QString &field, bool readOnly) = 0;
    virtual void image(DataSet *dataSet, const QString &field, const QString &fileName) = 0;
    virtual void blob(DataSet *dataSet, const QString &field, const QString &fileName) = 0;
};

// The installed tool form; null while none is.
ToolForm *toolForm();
// Installs form (not owned); nullptr removes it.
void setToolForm(ToolForm *form);
// The tool form, or null after telling the user that it is missing.
ToolForm *requireToolForm();
