#pragma once

#include "database_ui/datasource/fieldlink.h"

#include <QComboBox>

// A combo box bound to a field: with free text (the default) any text may be
// typed and the list only offers values; with a fixed list only its items
// can be chosen, and a value not in the list shows as no choice.
class TDBComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TDBComboBox(QWidget *parent = nullptr);
    FieldLink &link() { return m_link; }

    bool isFixedList() const { return !isEditable(); }
    void setFixedList(bool fixed);

private:
    void showValue();
    void userEdited(const QString &text);
    void userChose(int index);

    FieldLink m_link;
};
