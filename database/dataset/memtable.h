#pragma once

#include "database/dataset/dataset.h"
#include "database/dataset/rowstore.h"

#include <QHash>

// An in-memory table. Its fields come from field definitions, so a table can
// be created empty; its records stay in memory while it is closed and are
// dropped only by emptyDataSet() or by changing the definitions.
class MemTable : public DataSet
{
    Q_OBJECT

public:
    struct FieldDef
    {
        QString name;
        FieldType type = FieldType::String;
        int size = 0;
        bool required = false;
        int precision = 0;
        bool readOnly = false;
    };

    explicit MemTable(QObject *parent = nullptr);

    Kind kind() const override { return Kind::Memory; }

    QList<FieldDef> fieldDefs() const { return m_defs; }
    // Changing the definitions drops the records; only while closed.
    void addFieldDef(const FieldDef &def);
    void addFieldDef(const QString &name, FieldType type, int size = 0, bool required = false);
    void clearFieldDefs();
    // Opens the table empty with the current definitions.
    void createDataSet();
    void emptyDataSet();

protected:
    void openData() override;
    void closeData() override;
    void reloadRows() override;
    int rowCount() const override { return m_store.rowCount(); }
    QVector<QVariant> rowValues(int row) override;
    QVariant rowKey(int row) const override;
    int rowOfKey(const QVariant &key) const override;
    int insertRow(int before, QVector<QVariant> &values) override;
    void updateRow(int row, const QVector<QVariant> &values, const QVector<bool> &changed) override;
    void deleteRow(int row, const QVector<QVariant> &read) override;

private:
    void requireClosed() const;

    QList<FieldDef> m_defs;
    RowStore m_store;
    QHash<int, qint64> m_nextAutoInc;   // by field index
};
