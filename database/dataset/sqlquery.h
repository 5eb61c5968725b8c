#pragma once

#include "database/dataset/dataset.h"
#include "database/dataset/rowstore.h"

class Engine;
struct ColumnInfo;

// The result of one statement, read in full when opened and kept read-only;
// refresh() runs the statement again. Values go in as bound parameters.
class SqlQuery : public DataSet
{
    Q_OBJECT

public:
    explicit SqlQuery(Engine *engine = nullptr, QObject *parent = nullptr);

    Kind kind() const override { return Kind::Sql; }

    Engine *engine() const { return m_engine; }
    void setEngine(Engine *engine);
    QString sql() const { return m_sql; }
    // Statement and parameters change only while the query is closed.
    void setSql(const QString &sql, const QVariantList &parameters = {});
    QVariantList parameters() const { return m_parameters; }

protected:
    void openData() override;
    void closeData() override;
    void refreshData() override;
    void reloadRows() override;
    int rowCount() const override { return m_store.rowCount(); }
    QVector<QVariant> rowValues(int row) override { return m_store.values(row); }
    QVariant rowKey(int row) const override { return m_store.id(row); }
    int rowOfKey(const QVariant &key) const override { return m_store.rowOfKey(key); }
    int insertRow(int before, QVector<QVariant> &values) override;
    void updateRow(int row, const QVector<QVariant> &values, const QVector<bool> &changed) override;
    void deleteRow(int row, const QVector<QVariant> &read) override;
    bool storageCanModify() const override { return false; }

private:
    void requireClosed() const;
    QList<QVariantList> execute(QList<ColumnInfo> &columns) const;
    void fillStore(const QList<QVariantList> &rows);

    Engine *m_engine;
    QString m_sql;
    QVariantList m_parameters;
    RowStore m_store;
};
