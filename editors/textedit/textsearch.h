#pragma once

#include <QString>
#include <QTextCursor>

class QTextDocument;

// One search as the find and replace dialogs describe it.
struct SearchOptions
{
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool backward = false;
};

// Find and replace on a text document, starting at a cursor. A search does not
// wrap around: it ends at the start or end of the document.
class TextSearch
{
public:
    // The next match after (or, backward, before) the cursor's selection;
    // a null cursor when there is none.
    static QTextCursor findNext(const QTextDocument &document, const QTextCursor &from,
                                const SearchOptions &options);
    // Replaces the selection when it is a match, then finds the next one.
    // Returns the cursor to show: the next match, or null when none follows.
    static QTextCursor replaceAndFindNext(QTextCursor &cursor, const SearchOptions &options,
                                          const QString &replacement);
    // Replaces every match of the document as one undo step; returns the count.
    static int replaceAll(QTextDocument &document, const SearchOptions &options,
                          const QString &replacement);

private:
    static bool isMatch(const QTextCursor &cursor, const SearchOptions &options);
};
