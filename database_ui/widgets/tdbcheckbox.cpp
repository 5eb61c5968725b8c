#include "database_ui/widgets/tdbcheckbox.h"

#include "database/dataset/field.h"

TDBCheckBox::TDBCheckBox(QWidget *parent) : QCheckBox(parent)
{
    connect(&m_link, &FieldLink::changed, this, &TDBCheckBox::showValue);
    connect(this, &QCheckBox::clicked, this, &TDBCheckBox::userClicked);
    showValue();
}

void TDBCheckBox::setValueChecked(const QString &values)
{
    m_checked = values.split(u';');
    showValue();
}

void TDBCheckBox::setValueUnchecked(const QString &values)
{
    m_unchecked = values.split(u';');
    showValue();
}

Qt::CheckState TDBCheckBox::stateOf(const QVariant &value) const
{
    const Field *field = m_link.field();
    if (!field || value.isNull() || !value.isValid())
        return Qt::PartiallyChecked;
    if (field->type() == FieldType::Boolean)
        return value.toBool() ? Qt::Checked : Qt::Unchecked;
    const QString text = value.toString().trimmed();
    if (m_checked.contains(text, Qt::CaseInsensitive))
        return Qt::Checked;
    if (m_unchecked.contains(text, Qt::CaseInsensitive))
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

void TDBCheckBox::showValue()
{
    setTristate(true);
    setCheckState(stateOf(m_link.value()));
    setEnabled(m_link.canEdit());
}

void TDBCheckBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TDBCheckBox::userClicked(bool checked)
{
    const Field *field = m_link.field();
    if (!field)
        return;
    if (field->type() == FieldType::Boolean) {
        m_link.write(checked);
        return;
    }
    const QStringList &values = checked ? m_checked : m_unchecked;
    m_link.write(values.value(0));
}
