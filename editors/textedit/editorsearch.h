#pragma once

#include "editors/textedit/searchdialog.h"
#include "editors/textedit/textsearch.h"

// What the find and replace dialogs do to an editor (a QTextEdit or a
// QPlainTextEdit): the match found is selected, and the user is told when
// there is none.
namespace EditorSearch {

template <typename Editor>
void findNext(Editor &editor, const SearchOptions &options)
{
    const QTextCursor match =
        TextSearch::findNext(*editor.document(), editor.textCursor(), options);
    if (match.isNull())
        ReportTextNotFound(options.text);
    else
        editor.setTextCursor(match);
}

template <typename Editor>
void replaceAndFindNext(Editor &editor, const SearchOptions &options, const QString &replacement)
{
    QTextCursor cursor = editor.textCursor();
    const QTextCursor match = TextSearch::replaceAndFindNext(cursor, options, replacement);
    editor.setTextCursor(match.isNull() ? cursor : match);
    if (match.isNull())
        ReportTextNotFound(options.text);
}

template <typename Editor>
void replaceAll(Editor &editor, const SearchOptions &options, const QString &replacement)
{
    if (TextSearch::replaceAll(*editor.document(), options, replacement) == 0)
        ReportTextNotFound(options.text);
}

} // namespace EditorSearch
