#include "editors/textedit/textsearch.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

namespace {

// Positions of successive matches from the document start.
QList<int> matchStarts(const QTextDocument &document, const SearchOptions &options)
{
    QList<int> starts;
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    if (options.backward)
        cursor.movePosition(QTextCursor::End);
    for (;;) {
        cursor = TextSearch::findNext(document, cursor, options);
        if (cursor.isNull())
            return starts;
        starts.append(cursor.selectionStart());
    }
}

TEST(TextSearch, OptionsDecideWhichMatchesAreFound)
{
    QTextDocument document(QStringLiteral("Haus haus Hausboot\nHAUS"));
    struct Case
    {
        SearchOptions options;
        QList<int> starts;
    } cases[] = {
        {{QStringLiteral("haus")}, {0, 5, 10, 19}},
        {{QStringLiteral("haus"), true}, {5}},
        {{QStringLiteral("haus"), false, true}, {0, 5, 19}},
        {{QStringLiteral("haus"), false, false, true}, {19, 10, 5, 0}},
        {{QStringLiteral("fehlt")}, {}},
        {{QString()}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matchStarts(document, c.options), c.starts) << c.options.text.toStdString();
}

TEST(TextSearch, ReplaceOnlyReplacesASelectedMatchThenMovesOn)
{
    QTextDocument document(QStringLiteral("ab ab ab"));
    const SearchOptions options{QStringLiteral("ab")};
    QTextCursor cursor(&document);
    // Nothing selected: the first call only finds.
    cursor = TextSearch::replaceAndFindNext(cursor, options, QStringLiteral("xyz"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("ab ab ab"));
    ASSERT_EQ(cursor.selectionStart(), 0);
    cursor = TextSearch::replaceAndFindNext(cursor, options, QStringLiteral("xyz"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("xyz ab ab"));
    EXPECT_EQ(cursor.selectionStart(), 4);
}

TEST(TextSearch, ReplaceAllIsOneUndoStepAndDoesNotLoopOnItsOwnOutput)
{
    QTextDocument document(QStringLiteral("a-a-a"));
    EXPECT_EQ(TextSearch::replaceAll(document, {QStringLiteral("a")}, QStringLiteral("aa")), 3);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("aa-aa-aa"));
    document.undo();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a-a-a"));
    EXPECT_EQ(TextSearch::replaceAll(document, {QStringLiteral("b")}, QStringLiteral("c")), 0);
}

} // namespace
