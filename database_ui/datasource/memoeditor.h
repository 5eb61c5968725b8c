#pragma once

#include <QString>

// The application's editor for long texts, which the memo page and the
// grid's memo panel offer as "Editor…". The editors are built on the
// database screens, not the other way round, so the program installs one;
// without it the entry is not offered.
class MemoEditor
{
public:
    virtual ~MemoEditor() = default;
    // Edits text modally under the title; true when text was changed.
    virtual bool editText(QString &text, const QString &title) = 0;
};

// The installed editor; null while none is.
MemoEditor *memoEditor();
// Installs editor (not owned); nullptr removes it.
void setMemoEditor(MemoEditor *editor);
