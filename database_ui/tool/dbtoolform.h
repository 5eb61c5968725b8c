#pragma once

#include "database_ui/navigator/toolform.h"

// The tool form the database screens reach: every operation shows its page
// in the run's one tool dialog.
class DbToolForm final : public ToolForm
{
public:
    void search(DataSet *dataSet, const QString &fields, const QString &field) override;
    bool searchFilter(DataSet *dataSet, const QString &fields, const QString &field) override;
    bool fieldFilter(DataSet *dataSet, const QString &fields, const QString &field) override;
    bool filter(DataSet *dataSet, const QString &fields, bool setFilter, const QString &sqlDialect) override;
    bool sort(DataSet *dataSet, const QString &fields, int ct) override;
    QString sortStr() const override;
    bool setValue(DataSet *dataSet, const QString &fields) override;
    bool chgValue(DataSet *dataSet, const QString &fields) override;
    bool dbExport(DataSet *dataSet, const QString &fields) override;
    bool dbImport(DataSet *dataSet, const QString &fields) override;
    bool exportToExcel(DataSet *dataSet, const QString &fields) override;
    bool selField(const QString &offered, QString &chosen) override;
    bool selFields(const QString &header, DataSet *dataSet, const QString &target, QString &mapping) override;
    void dok(DataSet *dataSet, const QString &kind, const QString &fields) override;
    void dok(const QStringList &lines) override;
    void memo(DataSet *dataSet, const QString &field, bool readOnly) override;
    void image(DataSet *dataSet, const QString &field, const QString &fileName) override;
    void blob(DataSet *dataSet, const QString &field, const QString &fileName) override;
};
