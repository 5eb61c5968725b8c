#include "database_ui/widgets/tdbdateedit.h"

#include "database/dataset/field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

// The box's minimum stands for no date; no stored date is that old.
const QDate &emptyDate()
{
    static const QDate date(100, 1, 1);
    return date;
}

} // namespace

TDBDateEdit::TDBDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setMinimumDate(emptyDate());
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    connect(&m_link, &FieldLink::changed, this, &TDBDateEdit::showValue);
    connect(this, &QDateEdit::dateChanged, this, &TDBDateEdit::userChanged);
    showValue();
}

QDate TDBDateEdit::shownDate() const
{
    return date() == emptyDate() ? QDate() : date();
}

void TDBDateEdit::showValue()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    const QDate value = m_link.value().toDate();
    setDate(value.isValid() ? value : emptyDate());
    setReadOnly(!m_link.canEdit());
}

void TDBDateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erase && !isReadOnly() && lineEdit()->selectedText() == lineEdit()->text()) {
        setDate(emptyDate());
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void TDBDateEdit::userChanged(QDate date)
{
    if (!m_showing)
        m_link.write(date == emptyDate() ? QVariant() : QVariant(date));
}
