#include "editors/dbrtf/dbrtfform.h"
#include "editors/rtfedit/rtftextedit.h"

#include "database/dataset/field.h"
#include "database/dataset/memtable.h"
#include "database_ui/widgets/richtextlink.h"
#include "fieldtables.h"
#include "foundation/folders.h"
#include "modalscript.h"
#include "scriptedinteraction.h"
#include "testtables.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace {

class DbRtfFormTest : public ::testing::Test
{
protected:
    void replaceAll(const QString &text)
    {
        form.Editor()->selectAll();
        form.Editor()->insertPlainText(text);
    }

    QVariant note() const { return table->fieldByName(u"Note"_s)->value(); }

    ScriptedInteraction interaction;
    std::unique_ptr<MemTable> table = controlTable();
    TDBRtfForm form;
    QTemporaryDir folder;
};

TEST_F(DbRtfFormTest, DeletedTextLeavesTheFieldNullAfterThePost)
{
    ModalScript script(&form, {[&] {
        EXPECT_EQ(form.Editor()->toPlainText(), u"erste Zeile\nzweite"_s);
        EXPECT_FALSE(form.mnSave()->isVisible());
        replaceAll(u"  \n "_s);
        form.close();
    }});
    form.exec(table.get(), u"Note"_s);
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_TRUE(note().isNull());
    EXPECT_TRUE(form.mnSave()->isVisible());
}

TEST_F(DbRtfFormTest, AnEmptyFieldLeftEmptyChangesNothingButStillPosts)
{
    table->next();
    table->edit();
    table->fieldByName(u"Name"_s)->setValue(u"Bäcker"_s);
    ModalScript script(&form, {[&] { form.close(); }});
    form.exec(table.get(), u"Note"_s);
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_TRUE(note().isNull());
    EXPECT_EQ(table->fieldByName(u"Name"_s)->value().toString(), u"Bäcker"_s);
}

TEST_F(DbRtfFormTest, ATableClosedBehindTheDialogsBackIsToldOf)
{
    ModalScript script(&form, {[&] {
        form.Editor()->insertPlainText(u"verloren"_s);
        table->close();
        form.close();
    }});
    form.exec(table.get(), u"Note"_s);
    EXPECT_EQ(interaction.lastText(), u"Die Tabelle ist nicht mehr geöffnet; der Text wurde nicht gespeichert."_s);
}

TEST_F(DbRtfFormTest, OnlyAChangeInEditCountsAsModified)
{
    form.setDb(table.get(), QString());
    form.Editor()->insertPlainText(u"getippt"_s);
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_FALSE(form.Editor()->document()->isModified());
    EXPECT_EQ(form.statusPanel(1), QString());

    form.setDb(table.get(), u"Note"_s);
    form.Editor()->moveCursor(QTextCursor::End);
    form.Editor()->insertPlainText(u"!"_s);
    EXPECT_EQ(table->state(), DataSet::State::Edit);
    EXPECT_EQ(form.statusPanel(1), u"geändert"_s);

    // Another record clears the mark once the box shows it.
    table->next();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.statusPanel(1), QString());
    table->first();
    EXPECT_EQ(note().toString().left(5), u"{\\rtf"_s);
}

TEST_F(DbRtfFormTest, CaptionNamesTheDocumentFirstAndTheCaretByLineAndColumn)
{
    EXPECT_EQ(form.windowTitle(), u"Unbenannt - "_s + ApplicationTitle());
    form.setDb(table.get(), u"Note"_s);
    form.Editor()->moveCursor(QTextCursor::Start);
    form.Editor()->moveCursor(QTextCursor::Down);
    form.Editor()->moveCursor(QTextCursor::Right);
    EXPECT_EQ(form.statusPanel(0), u" 2 / 2 "_s);
    EXPECT_EQ(form.findChild<QAction *>(u"btClose"_s)->text(), u"Be&enden"_s);
    EXPECT_NE(form.findChild<QAction *>(u"btBullets"_s), nullptr);
}

TEST_F(DbRtfFormTest, InsideAnotherWindowOpenSaveAndCloseGo)
{
    const QList<QAction *> hidden = {form.tbOpen(), form.tbSave(), form.findChild<QAction *>(u"btClose"_s)};
    form.setBt(u"int"_s);
    for (QAction *action : hidden)
        EXPECT_FALSE(action->isVisible()) << action->text().toStdString();
    EXPECT_TRUE(form.tbNew()->isVisible());
    form.setBt(u"anders"_s);
    EXPECT_FALSE(form.tbOpen()->isVisible());
    form.setBt(u"ext"_s);
    for (QAction *action : hidden)
        EXPECT_TRUE(action->isVisible()) << action->text().toStdString();
}

TEST_F(DbRtfFormTest, DamagedOrHostileRtfOpensAsFarAsItReads)
{
    const struct
    {
        QString value;
        QString readable; // what must show, empty when only surviving counts
    } cases[] = {
        {u"{\\rtf1\\ansi {\\b fett"_s, u"fett"_s},
        {u"{\\rtf1 "_s + QString(5000, u'{') + u"tief"_s, QString()},
        {u"{\\rtf1 {\\fonttbl{\\f0 \\'ff\\u-1?}}\\bin99999 x"_s, QString()},
        {u"{\\rtf1 {\\pict\\pngblip 89504e47zz}}"_s, QString()},
    };
    for (const auto &each : cases) {
        table->edit();
        table->fieldByName(u"Note"_s)->setValue(each.value);
        table->post();
        form.setDb(table.get(), u"Note"_s);
        EXPECT_EQ(table->state(), DataSet::State::Browse);
        EXPECT_TRUE(form.Editor()->toPlainText().contains(each.readable)) << each.value.left(40).toStdString();
        // The damaged value stays as stored until the user edits it.
        EXPECT_EQ(note().toString(), each.value);
    }
}

TEST_F(DbRtfFormTest, WithoutFormatEditsKeepNoFormatting)
{
    form.setDb(table.get(), u"Note"_s);
    QTextCursor cursor = form.Editor()->textCursor();
    cursor.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    EXPECT_TRUE(note().toString().contains(u"\\b"_s));

    form.acNoFormat()->trigger();
    EXPECT_FALSE(form.acNoFormat()->isVisible());
    EXPECT_TRUE(form.acWithFormat()->isVisible());
    EXPECT_NE(form.Editor()->document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    form.Editor()->moveCursor(QTextCursor::End);
    form.Editor()->insertPlainText(u"!"_s);
    EXPECT_EQ(note().toString(), u"erste Zeile\nzweite!"_s);

    form.acWithFormat()->trigger();
    EXPECT_TRUE(form.acNoFormat()->isVisible());
    EXPECT_EQ(form.Editor()->toPlainText(), u"erste Zeile\nzweite!"_s);
}

// Umlauts of a Windows-1252 text file and of an RTF with raw 8-bit bytes
// arrive as umlauts, not as U+FFFD.
TEST_F(DbRtfFormTest, EightBitFilesOpenWithTheirUmlauts)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"brief.txt", "Gr\xfc\xdf" "e aus K\xf6ln"},
        {"roh.rtf", "{\\rtf1\\ansi\\ansicpg1252 Gr\xfc\xdf" "e aus K\xf6ln\\par}"},
    };
    form.setDb(table.get(), u"Note"_s);
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const QString in = folder.filePath(QString::fromUtf8(f.name));
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
        file.close();
        interaction.fileAnswers.enqueue(in);
        form.FileOpen();
        EXPECT_FALSE(note().toString().contains(QChar(0xFFFD)));
        EXPECT_EQ(form.Editor()->toPlainText().trimmed(), u"Grüße aus Köln"_s);
    }
}

TEST_F(DbRtfFormTest, FileCommandsMoveTheStoredContent)
{
    const QString in = folder.filePath(u"brief.rtf"_s);
    const QByteArray rtf = "{\\rtf1\\ansi {\\b Gr\\'fc\\'dfe}\\par}";
    {
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rtf);
    }
    form.setDb(table.get(), u"Note"_s);
    interaction.fileAnswers.enqueue(in);
    form.FileOpen();
    EXPECT_EQ(note().toString().toLatin1(), rtf);
    EXPECT_EQ(form.Editor()->toPlainText(), u"Grüße"_s);
    EXPECT_TRUE(form.Editor()->document()->isModified());
    EXPECT_EQ(form.windowTitle(), u"brief.rtf - "_s + ApplicationTitle());

    const QString out = folder.filePath(u"kopie.rtf"_s);
    interaction.fileAnswers.enqueue(out);
    form.FileSaveAs();
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), rtf);
    EXPECT_EQ(form.FileName(), out);

    interaction.buttonAnswers.enqueue(Interaction::Yes);
    form.FileNew();
    EXPECT_EQ(interaction.lastText(), u"Alles löschen?"_s);
    EXPECT_TRUE(note().isNull());
    EXPECT_EQ(form.FileName(), TRtfForm::untitled());
}

class DbRtfFieldRoundTrip : public ::testing::TestWithParam<QString>
{
protected:
    ScriptedInteraction interaction;
    TDBRtfForm form;
};

TEST_P(DbRtfFieldRoundTrip, FormattedTextAndAMegabyteComeBack)
{
    QString big;
    while (big.size() < (1 << 20))
        big += u"Grüße aus Zürich, Absatz für Absatz – ß€\n"_s;
    for (const QString &text : {u"Ärger über Öl"_s, big}) {
        FieldTable table(GetParam(), u"RtfNotes"_s);
        ModalScript script(&form, {[&] {
            QTextCursor cursor = form.Editor()->textCursor();
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            cursor.insertText(u"Fett "_s, bold);
            cursor.insertText(text, QTextCharFormat());
            form.close();
        }});
        form.exec(&table.dataSet(), u"Doc"_s);
        EXPECT_EQ(table.dataSet().state(), DataSet::State::Browse);
        const QString stored = table.stored(u"Doc"_s).toString();
        EXPECT_TRUE(stored.startsWith(u"{\\rtf"_s));

        table.dataSet().refresh();
        form.setDb(&table.dataSet(), u"Doc"_s);
        const QString shown = form.Editor()->toPlainText();
        EXPECT_EQ(shown, u"Fett "_s + QString(text).replace(u'\n', QChar::ParagraphSeparator).replace(QChar::ParagraphSeparator, u'\n'));
        QTextCursor first(form.Editor()->document());
        first.setPosition(1);
        EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);
        first.setPosition(7);
        EXPECT_NE(first.charFormat().fontWeight(), QFont::Bold);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DbRtfFieldRoundTrip, ::testing::ValuesIn(FieldTable::engineNames()),
                         [](const auto &info) { return info.param.toStdString(); });

} // namespace
