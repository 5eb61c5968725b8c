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

private:
    void showValue();
    void userEdited(const QString &text);
    void finished();

    FieldLink m_link;
    QString m_refused;   // why the text typed last made no value; empty when it did
    QVariant m_before;   // the field's value before the typing began
};
