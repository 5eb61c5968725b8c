#pragma once

#include <QTextDocument>

class QTextEdit;

// Find and replace in a text box, from the selection towards the end.
namespace TextSearch {

// Selects the next occurrence after the selection; false when there is none
// (the selection then stays).
bool findNext(QTextEdit *editor, const QString &text, QTextDocument::FindFlags flags);

// Replaces the selection when it is an occurrence, then selects the next
// one; false when no further occurrence follows.
bool replaceNext(QTextEdit *editor, const QString &text, const QString &replacement,
                 QTextDocument::FindFlags flags);

// Replaces every occurrence as one undo step; returns how many.
int replaceAll(QTextEdit *editor, const QString &text, const QString &replacement,
               QTextDocument::FindFlags flags);

} // namespace TextSearch
