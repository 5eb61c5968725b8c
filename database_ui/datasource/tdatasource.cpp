#include "database_ui/datasource/tdatasource.h"

TDataSource::TDataSource(QObject *parent) : QObject(parent)
{
}

void TDataSource::setDataSet(DataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->disconnect(this);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &DataSet::dataChanged, this, &TDataSource::dataChanged);
        connect(dataSet, &DataSet::scrolled, this, &TDataSource::scrolled);
        connect(dataSet, &DataSet::stateChanged, this, &TDataSource::stateChanged);
        connect(dataSet, &DataSet::aboutToPost, this, &TDataSource::aboutToPost);
        connect(dataSet, &DataSet::fieldChanged, this, &TDataSource::fieldChanged);
        connect(dataSet, &DataSet::recordChanged, this, &TDataSource::recordChanged);
        connect(dataSet, &DataSet::recordsInserted, this, &TDataSource::recordsInserted);
        connect(dataSet, &DataSet::recordsRemoved, this, &TDataSource::recordsRemoved);
        connect(dataSet, &DataSet::recordsReset, this, &TDataSource::recordsReset);
        // QPointer is already null when destroyed arrives.
        connect(dataSet, &QObject::destroyed, this, &TDataSource::dataSetChanged);
    }
    Q_EMIT dataSetChanged();
}

Field *TDataSource::findField(const QString &name) const
{
    return isActive() ? m_dataSet->findField(name) : nullptr;
}
