#pragma once

#include "database_ui/tool/toolpage.h"

// Chooses one field.
class FieldPage : public ToolPage
{
    Q_OBJECT

public:
    explicit FieldPage(TdbTool &tool);

    void fill(const QStringList &candidates);

    QComboBox *edField;
    QPushButton *btOk;
    QPushButton *btCancel;
};
