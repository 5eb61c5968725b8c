#include "database_ui/widgets/tdbmemo.h"

#include "database/dataset/field.h"

#include <QScopedValueRollback>

TDBMemo::TDBMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(&m_link, &FieldLink::changed, this, &TDBMemo::showValue);
    connect(this, &QPlainTextEdit::textChanged, this, &TDBMemo::userChanged);
    showValue();
}

void TDBMemo::showValue()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    const Field *field = m_link.field();
    setPlainText(field ? field->value().toString() : QString());
    setReadOnly(!m_link.canEdit());
}

void TDBMemo::userChanged()
{
    if (!m_showing)
        m_link.write(toPlainText());
}
