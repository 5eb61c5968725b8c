#include "database_ui/widgets/tdbdateedit.h"

#include "foundation/texts.h"

#include <algorithm>

TDBDateEdit::TDBDateEdit(QWidget *parent) : TDBEdit(parent)
{
    setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    // A whole date stays readable in a narrow row.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 2 * 6);
}

QDate TDBDateEdit::shownDate() const
{
    const QString text = valueText(this->text()).trimmed();
    return text.isEmpty() ? QDate() : StrToDateTimeLoose(text).date();
}

void TDBDateEdit::setDate(QDate date)
{
    const QString text = date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    setText(text);
    Q_EMIT textEdited(text);
}

QString TDBDateEdit::valueText(const QString &typed) const
{
    // Day, month and year in digits without marks: ddMMyyyy or ddMMyy.
    const QString digits = typed.trimmed();
    const bool allDigits =
        !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!allDigits || (digits.size() != 8 && digits.size() != 6))
        return typed;
    return digits.left(2) + u'.' + digits.mid(2, 2) + u'.' + digits.mid(4);
}
