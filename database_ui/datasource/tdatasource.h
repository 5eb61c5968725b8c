#pragma once

#include "database/dataset/dataset.h"
#include "database_ui/datasource/sourcebinding.h"

#include <QObject>

// Binds one dataset to any number of data-aware controls and passes its
// signals on to them. It outlives its dataset: when the dataset is closed,
// rebound or destroyed, dataSet() is null or closed and the controls show
// nothing, so no control ever holds a dataset pointer of its own.
class TDataSource : public QObject
{
    Q_OBJECT

public:
    explicit TDataSource(QObject *parent = nullptr);

    // Null when none is bound or the bound one was destroyed.
    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet) { m_dataSet.bind(dataSet); }
    // A dataset is bound and open.
    bool isActive() const { return m_dataSet && m_dataSet->isActive(); }
    // The field of the bound, open dataset; null otherwise.
    Field *findField(const QString &name) const;

Q_SIGNALS:
    // Another dataset was bound, or the bound one was destroyed.
    void dataSetChanged();
    void dataChanged();
    void scrolled();
    void stateChanged(DataSet::State state);
    void aboutToPost();
    void fieldChanged(Field *field);
    void recordChanged(int recNo);
    void recordsInserted(int recNo, int count);
    void recordsRemoved(int recNo, int count);
    void recordsReset();

private:
    void follow(DataSet *dataSet);

    SourceBinding<DataSet> m_dataSet;
};
