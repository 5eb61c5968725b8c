#pragma once

#include "database_ui/tool/toolpage.h"

class DataSet;
class QPlainTextEdit;

// Edits a memo field of the current record; posting is left to the caller.
class MemoPage : public ToolPage
{
    Q_OBJECT

public:
    explicit MemoPage(TdbTool &tool);

    // Shows the field's text; readOnly keeps it from being changed.
    void bind(DataSet *db, const QString &field, bool readOnly);
    // Writes a changed text into the field (with confirmed, a text of blanks
    // and line breaks only as an empty one) and lets the field go; true when
    // confirmed after a change.
    bool unbind(bool confirmed);

    QPlainTextEdit *dbMemo;
    QPushButton *btPrint;
    QPushButton *btLoad;
    QPushButton *btDelete;
    QPushButton *btSave;
    QPushButton *btEditor;
    QPushButton *btOk;

private:
    void print();
    void openEditor();
    void load();
    void clearField();

    DataSet *m_dataSet = nullptr;
    QString m_field;
    QString m_original;
    QString m_lineEnd;
};

// Asks before a field is cleared.
bool ConfirmDelete();
