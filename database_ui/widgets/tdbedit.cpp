#include "database_ui/widgets/tdbedit.h"

#include "database/dataset/field.h"
#include "database/engines/databaseerror.h"

#include <utility>

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(&m_link, &FieldLink::changed, this, &TDBEdit::showValue);
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::userEdited);
    connect(this, &QLineEdit::editingFinished, this, &TDBEdit::finished);
    showValue();
}

void TDBEdit::showValue()
{
    const Field *field = m_link.field();
    setMaxLength(m_link.maxLength());
    setText(field ? field->displayText() : QString());
    setReadOnly(!m_link.canEdit());
    m_refused.clear();
}

void TDBEdit::userEdited(const QString &typed)
{
    const QString text = valueText(typed);
    m_refused.clear();
    if (const Field *field = m_link.field()) {
        try {
            field->convert(text);
        } catch (const DatabaseError &error) {
            m_refused = error.message();
        }
    }
    m_link.write(text, m_refused.isEmpty() ? FieldLink::Refusal::Shown : FieldLink::Refusal::Quiet);
}

void TDBEdit::finished()
{
    if (!m_refused.isEmpty())
        m_link.refuse(std::exchange(m_refused, QString()));
}
