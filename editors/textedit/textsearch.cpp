#include "editors/textedit/textsearch.h"

#include <QTextDocument>

namespace {

QTextDocument::FindFlags flagsOf(const SearchOptions &options)
{
    QTextDocument::FindFlags flags;
    if (options.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (options.wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (options.backward)
        flags |= QTextDocument::FindBackward;
    return flags;
}

} // namespace

QTextCursor TextSearch::findNext(const QTextDocument &document, const QTextCursor &from,
                                 const SearchOptions &options)
{
    if (options.text.isEmpty())
        return QTextCursor();
    QTextCursor start = from;
    if (!start.isNull()) {
        // Backward searches must skip the match that is selected now.
        const int position = options.backward ? start.selectionStart() : start.selectionEnd();
        start.setPosition(position);
    }
    return document.find(options.text, start, flagsOf(options));
}

bool TextSearch::isMatch(const QTextCursor &cursor, const SearchOptions &options)
{
    if (!cursor.hasSelection())
        return false;
    QTextCursor probe(cursor.document());
    probe.setPosition(cursor.selectionStart());
    SearchOptions forward = options;
    forward.backward = false;
    const QTextCursor match = cursor.document()->find(options.text, probe, flagsOf(forward));
    return !match.isNull() && match.selectionStart() == cursor.selectionStart()
           && match.selectionEnd() == cursor.selectionEnd();
}

QTextCursor TextSearch::replaceAndFindNext(QTextCursor &cursor, const SearchOptions &options,
                                           const QString &replacement)
{
    if (isMatch(cursor, options)) {
        cursor.insertText(replacement);
        if (options.backward)
            cursor.setPosition(cursor.position() - int(replacement.size()));
    }
    return findNext(*cursor.document(), cursor, options);
}

int TextSearch::replaceAll(QTextDocument &document, const SearchOptions &options,
                           const QString &replacement)
{
    SearchOptions forward = options;
    forward.backward = false;
    QTextCursor edit(&document);
    edit.beginEditBlock();
    int count = 0;
    QTextCursor match = findNext(document, QTextCursor(&document), forward);
    while (!match.isNull()) {
        match.insertText(replacement);
        ++count;
        match = findNext(document, match, forward);
    }
    edit.endEditBlock();
    return count;
}
