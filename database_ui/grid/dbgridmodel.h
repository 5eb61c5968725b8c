#pragma once

#include "database_ui/datasource/tdatasource.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

// The records of a data source's dataset as a table, read on demand by
// record number: a million records cost the dataset's key list, not a row
// object each. Rows are the shown records (the record being inserted
// included, see DataSet::shownCount()); columns are the fields named, or
// every visible field. The vertical header is the indicator: it marks the
// current record as browsed, edited or inserted, and rows gone from the
// database. Cell edits go through the dataset's edit; the record is posted
// when the cursor leaves it, as moving the dataset does.
class DBGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Indicator texts of the current row, and of a row the database lost.
    static const QString &browseMark();
    static const QString &editMark();
    static const QString &insertMark();
    static const QString &goneMark();

    explicit DBGridModel(QObject *parent = nullptr);

    TDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(TDataSource *dataSource);
    DataSet *dataSet() const;

    // Field names of the columns; empty for every visible field.
    QStringList columnFields() const { return m_columnFields; }
    void setColumnFields(const QStringList &fields);
    // The field of a column; null when the dataset is closed or lacks it.
    Field *field(int column) const;
    int columnOfField(const QString &name) const;

    bool memoFirstLine() const { return m_memoFirstLine; }
    void setMemoFirstLine(bool firstLine);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The row of the dataset's current record; -1 when there is none.
    int currentRow() const;
    // Moves the dataset to row; a record being edited is posted first, an
    // unchanged new one dropped. A refused post is shown to the user and
    // the cursor stays; false then.
    bool moveToRow(int row);

Q_SIGNALS:
    // The dataset's cursor went to another row, or the rows were rebuilt.
    void currentRowChanged(int row);

private:
    void follow(TDataSource *dataSource);
    void reset();
    void recordChanged(int recNo);
    void recordsInserted(int recNo, int count);
    void recordsRemoved(int recNo, int count);
    void stateChanged();
    void fieldChanged(Field *field);
    void refreshFields();
    // A copy: the cache below empties itself when full.
    ShownRecord record(int row) const;
    // The dataset's record number of a row as the views know it; 0 for a row
    // removed but not yet announced so.
    int recNoOfRow(int row) const;
    void forget(int row);
    void currentMoved();

    SourceBinding<TDataSource> m_dataSource;
    QStringList m_columnFields;
    QList<Field *> m_fields;   // of the columns, null for a name the dataset lacks
    int m_rowCount = 0;        // as last announced to the views
    int m_markedRow = -1;      // the row whose indicator shows the cursor
    bool m_memoFirstLine = false;
    bool m_editable = true;
    // The dataset has already inserted (count > 0) or removed (count < 0)
    // records at row while the views are told: between the begin and end of
    // the announcement they still see the rows as they were.
    struct Announced
    {
        int row = 0;
        int count = 0;
    };
    Announced m_announced;
    // Rows read lately; cleared when full, and on every change that renumbers.
    static constexpr int CachedRows = 256;
    mutable QHash<int, ShownRecord> m_records;
};
