#include "database_ui/widgets/tdbcombobox.h"

#include "database/dataset/field.h"

#include <QLineEdit>

TDBComboBox::TDBComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(&m_link, &FieldLink::changed, this, &TDBComboBox::showValue);
    connect(this, &QComboBox::activated, this, &TDBComboBox::userChose);
    setFixedList(false);
}

void TDBComboBox::setFixedList(bool fixed)
{
    setEditable(!fixed);
    if (!fixed) {
        // A typed text is the field's value, not a new list item.
        setInsertPolicy(QComboBox::NoInsert);
        connect(lineEdit(), &QLineEdit::textEdited, this, &TDBComboBox::userEdited, Qt::UniqueConnection);
    }
    showValue();
}

void TDBComboBox::showValue()
{
    const Field *field = m_link.field();
    const QString text = field ? field->displayText() : QString();
    if (isEditable()) {
        lineEdit()->setMaxLength(m_link.maxLength());
        setEditText(text);
        lineEdit()->setReadOnly(!m_link.canEdit());
    } else {
        setCurrentIndex(findText(text));
    }
    setEnabled(field != nullptr && (isEditable() || m_link.canEdit()));
}

void TDBComboBox::userEdited(const QString &text)
{
    m_link.write(text);
}

void TDBComboBox::userChose(int index)
{
    if (m_link.write(itemText(index)) && isEditable())
        setEditText(itemText(index));
}
