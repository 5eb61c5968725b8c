#include "foundation/folders.h"
#include "foundation/history.h"
#include "foundation/textfile.h"

#include "qtprinters.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

TEST(AddToHistory, DecisionTable)
{
    struct Case { QString text; int pos; int max; QStringList expected; bool saved; };
    const Case cases[] = {
        {u"A"_s, 0, 3, {u"A"_s, u"B"_s, u"C"_s}, true},
        {u"B"_s, 0, 3, {u"B"_s, u"A"_s, u"C"_s}, true},
        {u"D"_s, 0, 3, {u"D"_s, u"A"_s, u"B"_s}, true},
        {u"D"_s, -1, 3, {u"A"_s, u"B"_s, u"C"_s}, true},
        {u"B"_s, 1, 3, {u"A"_s, u"B"_s, u"C"_s}, false},
        {u"D"_s, 1, 0, {u"A"_s, u"D"_s, u"B"_s, u"C"_s}, true},
        {u"D"_s, 9, 0, {u"A"_s, u"B"_s, u"C"_s, u"D"_s}, true},
        {u"A"_s, 2, 2, {u"A"_s, u"B"_s}, true},
        {u"c"_s, 0, 0, {u"C"_s, u"A"_s, u"B"_s}, true},
        {QString(), 0, 1, {u"A"_s, u"B"_s, u"C"_s}, false},
    };
    QTemporaryDir dir;
    SetDocFolder(dir.path() + u'/');
    for (const Case &c : cases) {
        QFile::remove(dir.filePath(u"hist.txt"_s));
        QStringList list = {u"A"_s, u"B"_s, u"C"_s};
        AddToHistory(c.text, list, u"hist.txt"_s, c.pos, c.max);
        EXPECT_EQ(list, c.expected) << c.text.toStdString() << " pos " << c.pos;
        EXPECT_EQ(QFile::exists(dir.filePath(u"hist.txt"_s)), c.saved) << c.text.toStdString();
        if (c.saved) {
            EXPECT_EQ(ReadTextFile(dir.filePath(u"hist.txt"_s)), c.expected.join(u"\r\n"_s) + u"\r\n"_s);
        }
    }
}

TEST(AddToHistory, FailedSaveShowsError)
{
    ScriptedInteraction scripted;
    QStringList list;
    AddToHistory(u"x"_s, list, u"/proc/velmora/hist.txt"_s, 0, 0);
    EXPECT_EQ(list, QStringList{u"x"_s});
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.lastText(), u"Datei kann nicht gesichert werden!"_s);
    EXPECT_EQ(scripted.messages.first().type, Interaction::DialogType::Error);
}

TEST(HistorySetting, EntriesWithCommasAndQuotesReadBackWhole)
{
    const QStringList cases[] = {
        {QStringLiteral("Müller, Hans"), QStringLiteral("Bern")},
        {QStringLiteral("\"zitiert\""), QStringLiteral("a\"b"), QStringLiteral(",")},
        {QStringLiteral("eins")},
        {},
    };
    for (const QStringList &entries : cases)
        EXPECT_EQ(HistoryFromSetting(HistorySetting(entries)), entries) << qPrintable(HistorySetting(entries));
    // A list as earlier versions wrote it.
    EXPECT_EQ(HistoryFromSetting(QStringLiteral("Bern,,Thun")), (QStringList{QStringLiteral("Bern"), QStringLiteral("Thun")}));
}
