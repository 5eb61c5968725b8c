#include "editors/rtfedit/textsearch.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextEdit>

namespace {

TEST(TextSearch, FindsForwardFromTheSelectionWithoutWrapping)
{
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("Haus Maus haus"));
    EXPECT_TRUE(TextSearch::findNext(&editor, QStringLiteral("haus"), {}));
    EXPECT_EQ(editor.textCursor().selectionStart(), 0);
    EXPECT_TRUE(TextSearch::findNext(&editor, QStringLiteral("haus"), {}));
    EXPECT_EQ(editor.textCursor().selectionStart(), 10);
    EXPECT_FALSE(TextSearch::findNext(&editor, QStringLiteral("haus"), {}));
    EXPECT_EQ(editor.textCursor().selectionStart(), 10) << "the selection stays";

    QTextCursor start = editor.textCursor();
    start.setPosition(0);
    editor.setTextCursor(start);
    EXPECT_TRUE(TextSearch::findNext(&editor, QStringLiteral("haus"), QTextDocument::FindCaseSensitively));
    EXPECT_EQ(editor.textCursor().selectionStart(), 10);
}

TEST(TextSearch, ReplacesOneAtATimeAndAll)
{
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("a-a-a"));
    EXPECT_TRUE(TextSearch::findNext(&editor, QStringLiteral("a"), {}));
    EXPECT_TRUE(TextSearch::replaceNext(&editor, QStringLiteral("a"), QStringLiteral("b"), {}));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("b-a-a"));

    // A replacement that contains the search text is not searched again.
    EXPECT_EQ(TextSearch::replaceAll(&editor, QStringLiteral("a"), QStringLiteral("aa"), {}), 2);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("b-aa-aa"));
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("b-a-a")) << "replace all is one undo step";
    EXPECT_EQ(TextSearch::replaceAll(&editor, QStringLiteral("x"), QStringLiteral("y"), {}), 0);
    EXPECT_EQ(TextSearch::replaceAll(&editor, QStringLiteral("b"), QStringLiteral("c"),
                                     QTextDocument::FindWholeWords), 1);
}

} // namespace
