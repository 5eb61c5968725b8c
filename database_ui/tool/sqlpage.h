#pragma once

#include "database_ui/tool/toolpage.h"

class QPlainTextEdit;

// Edits an SQL text; the caller runs it.
class SqlPage : public ToolPage
{
    Q_OBJECT

public:
    explicit SqlPage(TdbTool &tool);

    QPlainTextEdit *mSQL;
    QPushButton *btLoad;
    QPushButton *btSave;
    QPushButton *btOk;
    QPushButton *btCancel;
};
