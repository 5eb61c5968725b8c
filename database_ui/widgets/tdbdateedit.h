#pragma once

#include "database_ui/datasource/fieldlink.h"

#include <QDateEdit>

// A date box bound to a date field. An empty date shows as a blank box;
// Delete or Backspace over the whole text empties it.
class TDBDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit TDBDateEdit(QWidget *parent = nullptr);
    FieldLink &link() { return m_link; }

    // The date shown; null for an empty box.
    QDate shownDate() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showValue();
    void userChanged(QDate date);

    FieldLink m_link;
    bool m_showing = false;
};
