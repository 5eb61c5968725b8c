#pragma once

#include "database_ui/tool/toolpage.h"

class QRadioButton;

// Sets one field to a value on all records the dataset shows.
class SetValuePage : public ToolPage
{
    Q_OBJECT

public:
    explicit SetValuePage(TdbTool &tool);

    void fill(const QStringList &candidates);

    QComboBox *eFieldSetV;
    QComboBox *eValueSetV;
    QPushButton *btOk;
    QPushButton *btCancel;

private:
    void ok();
};

// Replaces a value, whole or as a part of the text, on all records shown.
class ChgValuePage : public ToolPage
{
    Q_OBJECT

public:
    explicit ChgValuePage(TdbTool &tool);

    void fill(const QStringList &candidates);

    QComboBox *eFieldChgV;
    QComboBox *eValueChgOld;
    QComboBox *eValueChgNew;
    QRadioButton *rbWhole;
    QRadioButton *rbPart;
    QPushButton *btOk;
    QPushButton *btCancel;

private:
    void ok();
};

// Asks whether to change all records the filter shows.
bool ConfirmAllRecords();
