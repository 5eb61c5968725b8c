#pragma once

#include "database_ui/datasource/fieldlink.h"

#include <QLineEdit>

// A line edit bound to a field. It shows the field's text with its maximum
// length as limit and writes every keystroke into the record, numbers read
// as the user means them ("1.234,5"); text that does not make a value yet
// (half a number) leaves the field as it was before the typing, is refused
// when typing ends, and a post before that is refused with the same message.
class TDBEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TDBEdit(QWidget *parent = nullptr);
    FieldLink &link() { return m_link; }

    // As wide as the field's value (its display width, within reason), so
    // that a postcode or a name shows whole.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The text the field is given for the text typed.
    virtual QString valueText(const QString &typed) const { return typed; }

private:
    void showValue();
    void userEdited(const QString &text);
    void finished();

    // A width of chars characters, with the box's frame and margins.
    int widthFor(int chars) const;

    FieldLink m_link;
    int m_chars = 0;     // the bound field's display width; 0 without a field
    QString m_refused;   // why the text typed last made no value; empty when it did
    QVariant m_before;   // the field's value before the typing began
};
