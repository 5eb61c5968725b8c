#include "editors/rtfedit/textsearch.h"

#include <QTextCursor>
#include <QTextEdit>

namespace TextSearch {

namespace {

bool matches(const QString &selected, const QString &text, QTextDocument::FindFlags flags)
{
    const Qt::CaseSensitivity cs =
        (flags & QTextDocument::FindCaseSensitively) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return !selected.isEmpty() && selected.compare(text, cs) == 0;
}

} // namespace

bool findNext(QTextEdit *editor, const QString &text, QTextDocument::FindFlags flags)
{
    if (text.isEmpty())
        return false;
    const QTextCursor found = editor->document()->find(text, editor->textCursor(), flags);
    if (found.isNull())
        return false;
    editor->setTextCursor(found);
    return true;
}

bool replaceNext(QTextEdit *editor, const QString &text, const QString &replacement,
                 QTextDocument::FindFlags flags)
{
    QTextCursor cursor = editor->textCursor();
    if (matches(cursor.selectedText(), text, flags)) {
        cursor.insertText(replacement);
        editor->setTextCursor(cursor);
    }
    return findNext(editor, text, flags);
}

int replaceAll(QTextEdit *editor, const QString &text, const QString &replacement,
               QTextDocument::FindFlags flags)
{
    if (text.isEmpty())
        return 0;
    QTextDocument *document = editor->document();
    QTextCursor edit(document);
    edit.beginEditBlock();
    int count = 0;
    QTextCursor found = document->find(text, 0, flags);
    while (!found.isNull()) {
        found.insertText(replacement);
        ++count;
        // Searching on from the end of the replacement never finds text
        // that the replacement itself brought in.
        found = document->find(text, found.position(), flags);
    }
    edit.endEditBlock();
    return count;
}

} // namespace TextSearch
