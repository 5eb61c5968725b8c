#pragma once

#include "database/dataset/dataset.h"

#include <map>
#include <memory>
#include <string>

class Engine;
class KeysetCursor;
class Statement;

// One table of an engine. It holds only the keys of the rows it shows (see
// KeysetCursor), so it opens large tables quickly; filters and the sort
// order ("index field names") are handed to the engine as SQL.
class SqlTable : public DataSet
{
    Q_OBJECT

public:
    explicit SqlTable(Engine *engine = nullptr, const QString &tableName = QString(), QObject *parent = nullptr);
    ~SqlTable() override;

    Kind kind() const override { return Kind::Sql; }

    Engine *engine() const { return m_engine; }
    // Engine and table name change only while the table is closed.
    void setEngine(Engine *engine);
    QString tableName() const { return m_tableName; }
    void setTableName(const QString &tableName);

    QString indexFieldNames() const { return sortFields(); }
    void setIndexFieldNames(const QString &names) { setSortFields(names); }

protected:
    void openData() override;
    void closeData() override;
    void reloadRows() override;
    int rowCount() const override;
    int scanRows(int fromRow, const QVector<int> &fields, const ScanVisitor &visit) override;
    QVector<QVariant> rowValues(int row) override;
    bool rowStored(int row) const override;
    bool storageCanModify() const override;
    QString storageReadOnlyMessage() const override;
    QVariant rowKey(int row) const override;
    int rowOfKey(const QVariant &key) const override;
    int insertRow(int before, QVector<QVariant> &values) override;
    int addRow(int before, QVector<QVariant> &values) override;
    void updateRow(int row, const QVector<QVariant> &values, const QVector<bool> &changed) override;
    void deleteRow(int row, const QVector<QVariant> &read) override;
    int findRow(const QVector<int> &fieldIndexes, const QVariantList &values, int options) override;
    std::optional<QVector<int>> candidateRows(const QVector<int> &fieldIndexes, const QString &text) override;

private:
    void requireClosed() const;
    QString orderBy() const;
    // The insert of every field but those of m_leftOutWhenNull marked '0'
    // in given, prepared once.
    Statement &insertStatement(const std::string &given);
    // The WHERE condition of a compare-and-set write of row: its key, and
    // each compared column's value as stored; its values go to parameters.
    QString unchangedCondition(int row, const QVector<QVariant> &read, const QVector<bool> &compared,
                               QVariantList &parameters);
    // Writes a new record leaving out its null values; returns its key.
    QVariant writeNewRow(const QVector<QVariant> &values);

    Engine *m_engine;
    QString m_tableName;
    std::unique_ptr<KeysetCursor> m_keyset;
    int m_keyField = -1;   // the field holding the key; -1 for SQLite's rowid
    // The fields a new record leaves out while null, so that the database
    // fills them: its key and the fields with a default.
    QVector<int> m_leftOutWhenNull;
    std::map<std::string, std::unique_ptr<Statement>> m_inserts;
};
