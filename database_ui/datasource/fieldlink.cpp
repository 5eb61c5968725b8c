#include "database_ui/datasource/fieldlink.h"

#include "database_ui/datasource/tdatasource.h"
#include "database/engines/databaseerror.h"
#include "foundation/interaction.h"

#include <QScopedValueRollback>

#include <limits>

FieldLink::FieldLink(QObject *parent)
    : QObject(parent),
      m_dataSource(this, [this](TDataSource *dataSource) { follow(dataSource); }, [this] { announce(); })
{
}

void FieldLink::follow(TDataSource *dataSource)
{
    connect(dataSource, &TDataSource::dataSetChanged, this, &FieldLink::announce);
    connect(dataSource, &TDataSource::dataChanged, this, &FieldLink::announce);
    connect(dataSource, &TDataSource::scrolled, this, &FieldLink::announce);
    connect(dataSource, &TDataSource::stateChanged, this, &FieldLink::announce);
    connect(dataSource, &TDataSource::fieldChanged, this, &FieldLink::fieldValueChanged);
    connect(dataSource, &TDataSource::aboutToPost, this, &FieldLink::aboutToPost);
}

void FieldLink::setDataSource(TDataSource *dataSource)
{
    m_dataSource.bind(dataSource);
}

void FieldLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    announce();
}

void FieldLink::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    announce();
}

Field *FieldLink::field() const
{
    return m_dataSource ? m_dataSource->findField(m_fieldName) : nullptr;
}

int FieldLink::maxLength() const
{
    return maxLength(field());
}

int FieldLink::maxLength(const Field *field)
{
    if (!field || !isStringType(field->type()) || field->size() <= 0)
        return std::numeric_limits<int>::max();
    // A longer text another program stored is shown whole, never cut.
    return std::max<qsizetype>(field->size(), field->value().toString().size());
}

QVariant FieldLink::value() const
{
    const Field *bound = field();
    return bound ? bound->value() : QVariant();
}

bool FieldLink::canEdit() const
{
    return !m_readOnly && isEditable(field());
}

bool FieldLink::isEditable(const Field *field)
{
    if (!field || field->isReadOnly())
        return false;
    const DataSet *dataSet = field->dataSet();
    return dataSet->canModify() && !dataSet->controlsDisabled();
}

bool FieldLink::write(const QVariant &value, Refusal refusal)
{
    if (!canEdit()) {
        announce();
        return false;
    }
    QString message;
    {
        const QScopedValueRollback<bool> writing(m_writing, true);
        try {
            DataSet *dataSet = field()->dataSet();
            if (dataSet->state() == DataSet::State::Browse)
                dataSet->edit();
            field()->setValue(value);
            return true;
        } catch (const DatabaseError &error) {
            message = error.message();
        }
    }
    if (refusal == Refusal::Shown)
        refuse(message);
    else
        hold(message);
    return false;
}

void FieldLink::hold(const QVariant &value, const QString &message)
{
    if (write(value, Refusal::Quiet))
        hold(message);
}

void FieldLink::refuse(const QString &message)
{
    hold(QString());
    interaction().message(message, Interaction::DialogType::Error, Interaction::Ok);
    announce();
}

void FieldLink::hold(const QString &message)
{
    if (Field *bound = field())
        bound->dataSet()->holdUnconverted(bound->index(), message);
}

void FieldLink::fieldValueChanged(Field *changed)
{
    if (changed == field())
        announce();
}

void FieldLink::announce()
{
    if (!m_writing)
        Q_EMIT changed();
}
