#include "foundation/messages.h"

#include "scriptedinteraction.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Type = Interaction::DialogType;

TEST(ShowMsg, KindsMapToDialogs)
{
    struct Case { QString kind; Type type; Interaction::Buttons buttons; };
    const Case cases[] = {
        {u"i"_s, Type::Information, Interaction::Ok},
        {u"w"_s, Type::Warning, Interaction::Ok},
        {u"e"_s, Type::Error, Interaction::Ok},
        {u"c"_s, Type::Confirmation, Interaction::Yes | Interaction::No},
        {u"?"_s, Type::Confirmation, Interaction::Yes | Interaction::No},
        {u"q"_s, Type::Confirmation, Interaction::Yes | Interaction::No},
        {QString(), Type::Custom, Interaction::Ok},
        {u"I"_s, Type::Information, Interaction::Ok},
        {u"x"_s, Type::Information, Interaction::Ok},
    };
    for (const Case &c : cases) {
        ScriptedInteraction scripted;
        scripted.buttonAnswers.enqueue(Interaction::Yes);
        const bool result = ShowMsg(u"Hallo"_s, c.kind);
        ASSERT_EQ(scripted.messages.size(), 1);
        EXPECT_EQ(scripted.messages.first().type, c.type) << c.kind.toStdString();
        EXPECT_EQ(scripted.messages.first().buttons, c.buttons) << c.kind.toStdString();
        EXPECT_EQ(result, c.type == Type::Confirmation) << c.kind.toStdString();
    }
}

TEST(ShowMsg, ValuesAndLineBreaks)
{
    ScriptedInteraction scripted;
    ShowMsg(QVariant(), u"i"_s);
    ShowMsg(42, u"i"_s);
    ShowMsg(u"Zeile 1/nZeile 2"_s, u"i"_s);
    ASSERT_EQ(scripted.messages.size(), 3);
    EXPECT_EQ(scripted.messages.at(0).text, QString());
    EXPECT_EQ(scripted.messages.at(1).text, u"42"_s);
    EXPECT_EQ(scripted.messages.at(2).text, u"Zeile 1\r\nZeile 2"_s);
}

TEST(ShowMsg, EveryMarkBreaksTheLineUnlessTheTextCarriesAPath)
{
    ScriptedInteraction scripted;
    const struct { const char *text, *shown; } cases[] = {
        {"Zeile 1 /n Zeile 2", "Zeile 1 \r\n Zeile 2"},
        {"/nAnfang", "\r\nAnfang"},
        {"Eins/n/nZwei", "Eins\r\n\r\nZwei"},
        {"Ende/n", "Ende\r\n"},
        {"a/b/nc", "a/b\r\nc"},
    };
    for (const auto &c : cases) {
        ShowMsg(QString::fromUtf8(c.text), u"i"_s);
        EXPECT_EQ(scripted.lastText(), QString::fromUtf8(c.shown)) << c.text;
        ShowError(QString::fromUtf8(c.text));
        EXPECT_EQ(scripted.lastText(), QString::fromUtf8(c.shown)) << c.text;
        AskYesNo(QString::fromUtf8(c.text));
        EXPECT_EQ(scripted.lastText(), QString::fromUtf8(c.shown)) << c.text;
    }
    const QString path = u"Speichern /home/nina/Documents/RTF Editor/notiz.rtf?"_s;
    MsgDialog(path, Interaction::DialogType::Confirmation, Interaction::Yes | Interaction::No,
              LineMarks::Keep);
    EXPECT_EQ(scripted.lastText(), path);
    ShowMsg(path, u"i"_s, LineMarks::Keep);
    EXPECT_EQ(scripted.lastText(), path);
    ShowError(path, LineMarks::Keep);
    EXPECT_EQ(scripted.lastText(), path);
}

TEST(ShowMsg, QuestionsAndErrors)
{
    ScriptedInteraction scripted;
    scripted.buttonAnswers.enqueue(Interaction::No);
    EXPECT_FALSE(ShowMsg(u"Löschen?"_s, u"q"_s));
    scripted.buttonAnswers.enqueue(Interaction::Yes);
    EXPECT_TRUE(AskYesNo(u"Löschen?"_s));
    scripted.buttonAnswers.enqueue(Interaction::No);
    EXPECT_FALSE(AskYesNo(u"Löschen?"_s));
    ShowError(u"Kaputt"_s);
    EXPECT_EQ(scripted.messages.last().type, Type::Error);
    EXPECT_EQ(scripted.messages.last().buttons, Interaction::Buttons(Interaction::Ok));
    EXPECT_EQ(scripted.lastText(), u"Kaputt"_s);
}

TEST(TranslateText, WithoutTableGivesDefault)
{
    ClearTranslationTable();
    EXPECT_EQ(TranslateText(u"e_not_found"_s, u"Nicht gefunden"_s), u"Nicht gefunden"_s);
    EXPECT_EQ(TranslateText(QString(), u"x"_s), u"x"_s);
}

TEST(TranslateText, ReferenceChains)
{
    struct Case { QStringList table; QString key; QString expected; };
    const Case cases[] = {
        {{u"a={b}"_s, u"b=Hallo~Welt"_s}, u"a"_s, u"Hallo\r\nWelt"_s},
        {{u"a={a}"_s}, u"a"_s, u"Standard"_s},
        {{u"a={b}"_s, u"b={c}"_s, u"c=Ende"_s}, u"a"_s, u"Ende"_s},
        {{u"a={b}"_s, u"b={c}"_s, u"c={d}"_s, u"d=Zu tief"_s}, u"a"_s, u"Standard"_s},
        {{u"a=Erster"_s, u"a=Zweiter"_s}, u"a"_s, u"Erster"_s},
        {{u"a="_s}, u"a"_s, u"Standard"_s},
        {{u"A=Groß"_s}, u"a"_s, u"Standard"_s},
        {{u"a={missing}"_s}, u"a"_s, u"Standard"_s},
    };
    for (const Case &c : cases) {
        SetTranslationTable(c.table);
        EXPECT_EQ(TranslateText(c.key, u"Standard"_s), c.expected) << c.table.join(u' ').toStdString();
    }
    ClearTranslationTable();
}

TEST(MsgDialog, TranslatesWholeTextKeys)
{
    ScriptedInteraction scripted;
    SetTranslationTable({u"q_delete=Wirklich löschen?"_s});
    MsgDialog(u"q_delete"_s, Type::Confirmation, Interaction::Yes | Interaction::No);
    MsgDialog(u"q_delete jetzt"_s, Type::Information, Interaction::Ok);
    ClearTranslationTable();
    EXPECT_EQ(scripted.messages.at(0).text, u"Wirklich löschen?"_s);
    EXPECT_EQ(scripted.messages.at(1).text, u"q_delete jetzt"_s);
}
