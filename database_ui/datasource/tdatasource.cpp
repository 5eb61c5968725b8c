#include "database_ui/datasource/tdatasource.h"

TDataSource::TDataSource(QObject *parent)
    : QObject(parent),
      m_dataSet(this, [this](DataSet *dataSet) { follow(dataSet); }, [this] { Q_EMIT dataSetChanged(); })
{
}

void TDataSource::follow(DataSet *dataSet)
{
    connect(dataSet, &DataSet::dataChanged, this, &TDataSource::dataChanged);
    connect(dataSet, &DataSet::scrolled, this, &TDataSource::scrolled);
    connect(dataSet, &DataSet::stateChanged, this, &TDataSource::stateChanged);
    connect(dataSet, &DataSet::aboutToPost, this, &TDataSource::aboutToPost);
    connect(dataSet, &DataSet::fieldChanged, this, &TDataSource::fieldChanged);
    connect(dataSet, &DataSet::recordChanged, this, &TDataSource::recordChanged);
    connect(dataSet, &DataSet::recordsInserted, this, &TDataSource::recordsInserted);
    connect(dataSet, &DataSet::recordsRemoved, this, &TDataSource::recordsRemoved);
    connect(dataSet, &DataSet::recordsReset, this, &TDataSource::recordsReset);
}

Field *TDataSource::findField(const QString &name) const
{
    return isActive() ? m_dataSet->findField(name) : nullptr;
}
