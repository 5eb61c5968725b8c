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
    const int chars = field ? field->displayWidth() : 0;
    if (chars != m_chars) {
        m_chars = chars;
        updateGeometry();
    }
    setMaxLength(m_link.maxLength());
    setText(field ? ShownValueText(field->value(), field->type()) : QString());
    setReadOnly(!m_link.canEdit());
    m_refused.clear();
    m_before = m_link.value();
}

int TDBEdit::widthFor(int chars) const
{
    // QLineEdit's own hint is 17 characters wide; its frame and margins come on top.
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('x'));
    return QLineEdit::sizeHint().width() - 17 * charWidth + chars * charWidth;
}

QSize TDBEdit::sizeHint() const
{
    QSize hint = QLineEdit::sizeHint();
    if (m_chars > 0)
        hint.setWidth(widthFor(qBound(4, m_chars, 30)));
    return hint;
}

QSize TDBEdit::minimumSizeHint() const
{
    QSize hint = QLineEdit::minimumSizeHint();
    if (m_chars > 0)
        hint.setWidth(qMax(hint.width(), widthFor(qMin(m_chars, 8))));
    return hint;
}

void TDBEdit::userEdited(const QString &typed)
{
    const QString text = valueText(typed);
    m_refused.clear();
    const Field *field = m_link.field();
    if (!field) {
        m_link.write(text);
        return;
    }
    QVariant value;
    try {
        value = field->typedValue(text);
    } catch (const DatabaseError &error) {
        m_refused = error.message();
    }
    // Half a number keeps the value the field had before the typing, so the
    // start of the text ("1.234" of "1.234,5x") never reaches the record.
    if (m_refused.isEmpty())
        m_link.write(value);
    else
        m_link.hold(m_before, m_refused);
}

void TDBEdit::finished()
{
    if (!m_refused.isEmpty())
        m_link.refuse(std::exchange(m_refused, QString()));
    else
        m_before = m_link.value();
}
