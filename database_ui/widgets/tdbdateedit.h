#pragma once

#include "database_ui/widgets/tdbedit.h"

#include <QDate>

// A date box bound to a date field: typed as people write a date
// ("15.03.1990", "15.3.90", or the digits alone, "15031990", "150390"),
// stored when the text makes a date and refused with a message when typing
// ends on one that makes none ("31.02.1990"). An empty box is no date.
class TDBDateEdit : public TDBEdit
{
    Q_OBJECT

public:
    explicit TDBDateEdit(QWidget *parent = nullptr);

    // The date shown; null for an empty box or a text that is no date.
    QDate shownDate() const;
    // Puts date into the box as a user typing it would; null empties it.
    void setDate(QDate date);

protected:
    QString valueText(const QString &typed) const override;
};
