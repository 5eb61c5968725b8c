#pragma once

#include "database_ui/datasource/memoeditor.h"

#include <QString>

// Installed while it lives: takes the text it is given and answers with
// typed, or with no change when typed is null.
class ScriptedMemoEditor : public MemoEditor
{
public:
    ScriptedMemoEditor() { setMemoEditor(this); }
    ~ScriptedMemoEditor() override { setMemoEditor(nullptr); }

    bool editText(QString &text, const QString &title) override
    {
        given = text;
        givenTitle = title;
        if (typed.isNull())
            return false;
        text = typed;
        return true;
    }

    QString typed;
    QString given;
    QString givenTitle;
};
