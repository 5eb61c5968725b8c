#include "editors/dbmemo/dbmemoform.h"
#include "editors/textedit/editorbox.h"

#include "database/dataset/field.h"
#include "database/dataset/memtable.h"
#include "fieldtables.h"
#include "modalscript.h"
#include "scriptedinteraction.h"
#include "testtables.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class DbMemoFormTest : public ::testing::Test
{
protected:
    QAction *action(const char *name) const
    {
        auto *found = form.findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void type(const QString &text)
    {
        form.mText()->moveCursor(QTextCursor::End);
        form.mText()->insertPlainText(text);
    }

    void replaceAll(const QString &text)
    {
        form.mText()->selectAll();
        form.mText()->insertPlainText(text);
    }

    ScriptedInteraction interaction;
    TdbMemoForm form;
    QTemporaryDir folder;
};

TEST_F(DbMemoFormTest, BlankTextEmptiesTheFieldOtherTextStaysUntrimmed)
{
    const struct
    {
        QString typed;
        QString stored;
    } cases[] = {
        {u"   \n \n  "_s, u""_s},
        {u"\n"_s, u""_s},
        {u"  neu \nZeile "_s, u"  neu \nZeile "_s},
    };
    for (const auto &each : cases) {
        auto table = controlTable();
        ModalScript script(&form, {[&] {
            replaceAll(each.typed);
            form.close();
        }});
        EXPECT_TRUE(form.exec(table.get(), u"Note"_s, u"Notiz"_s, false));
        EXPECT_EQ(table->state(), DataSet::State::Edit);
        const QVariant value = table->fieldByName(u"Note"_s)->value();
        EXPECT_FALSE(value.isNull());
        EXPECT_EQ(value.toString(), each.stored) << each.typed.toStdString();
    }
}

TEST_F(DbMemoFormTest, UnchangedOrCancelledLeavesTheRecordAlone)
{
    auto table = controlTable();
    ModalScript script(&form, {[&] { form.close(); },
                               [&] {
                                   type(u"weg"_s);
                                   action("acCancel")->trigger();
                               }});
    EXPECT_FALSE(form.exec(table.get(), u"Note"_s, QString(), false));
    EXPECT_EQ(form.windowTitle(), u"Edit: Note"_s);
    EXPECT_FALSE(form.exec(table.get(), u"Note"_s, QString(), false));
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_EQ(table->fieldByName(u"Note"_s)->value().toString(), u"erste Zeile\nzweite"_s);
    // The hidden memo lets the field go again.
    EXPECT_TRUE(form.DBMemo()->link().fieldName().isEmpty());
    EXPECT_EQ(form.DataSource.dataSet(), nullptr);
}

TEST_F(DbMemoFormTest, ReadOnlyUseNeverWrites)
{
    auto table = controlTable();
    ModalScript script(&form, {[&] {
        EXPECT_TRUE(form.mText()->isReadOnly());
        form.mText()->document()->setModified(true);
        form.close();
    }});
    EXPECT_FALSE(form.exec(table.get(), u"Note"_s, QString(), true));
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_FALSE(form.mText()->isReadOnly());
}

TEST_F(DbMemoFormTest, TheFieldKeepsItsLineEnds)
{
    // CR LF, and a lone CR as old Mac files have it, as the memo page keeps them.
    for (const QString &lineEnd : {u"\r\n"_s, u"\r"_s}) {
        auto table = controlTable();
        table->edit();
        table->fieldByName(u"Note"_s)->setValue(QString(u"a"_s + lineEnd + u"b"_s));
        table->post();
        ModalScript script(&form, {[&] {
            EXPECT_EQ(form.mText()->toPlainText(), u"a\nb"_s);
            type(u"\nc"_s);
            form.close();
        }});
        EXPECT_TRUE(form.exec(table.get(), u"Note"_s, QString(), false));
        EXPECT_EQ(table->fieldByName(u"Note"_s)->value().toString(), QString(u"a"_s + lineEnd + u"b"_s + lineEnd + u"c"_s));
    }
}

// Whatever cannot go into the field comes back to the user with the text
// kept; "Abbruch" then leaves the record as it was.
TEST_F(DbMemoFormTest, ATextTheFieldCannotTakeIsRefusedAndKept)
{
    const struct
    {
        const char *name;
        QString field;
        std::function<void(MemTable &)> meanwhile;
        QString message;
    } cases[] = {
        {"too long", u"Name"_s, [](MemTable &) {}, u"Der Text ist für das Feld 'Name' zu lang: 25 Zeichen, höchstens 20."_s},
        {"read-only", u"Code"_s, [](MemTable &) {}, u"Das Feld 'Code' kann nicht geändert werden."_s},
        {"closed", u"Note"_s, [](MemTable &t) { t.close(); },
         u"Die Tabelle ist nicht mehr geöffnet; der Text wurde nicht gespeichert."_s},
        {"moved", u"Note"_s, [](MemTable &t) { t.next(); },
         u"Ein anderer Datensatz ist inzwischen ausgewählt; der Text wurde nicht gespeichert."_s},
    };
    for (const auto &each : cases) {
        auto table = controlTable();
        const QString typed = u"Müller-Lüdenscheidt-Ober"_s + u"x"_s;
        ModalScript script(&form, {[&] {
                                       replaceAll(typed);
                                       each.meanwhile(*table);
                                       form.close();
                                   },
                                   [&] {
                                       EXPECT_EQ(form.mText()->toPlainText(), typed) << each.name;
                                       EXPECT_TRUE(form.mText()->document()->isModified()) << each.name;
                                       action("acCancel")->trigger();
                                   }});
        interaction.messages.clear();
        EXPECT_FALSE(form.exec(table.get(), each.field, QString(), false)) << each.name;
        EXPECT_EQ(script.showings(), 2) << each.name;
        ASSERT_EQ(interaction.messages.size(), 1) << each.name;
        EXPECT_EQ(interaction.lastText(), each.message) << each.name;
        if (table->isActive()) {
            EXPECT_EQ(table->state(), DataSet::State::Browse) << each.name;
            table->first();
            EXPECT_EQ(table->fieldByName(u"Name"_s)->value().toString(), u"Müller"_s) << each.name;
            EXPECT_EQ(table->fieldByName(u"Note"_s)->value().toString(), u"erste Zeile\nzweite"_s) << each.name;
        }
    }
}

TEST_F(DbMemoFormTest, ATooLongTextShortenedOnTheSecondShowingIsWritten)
{
    auto table = controlTable();
    ModalScript script(&form, {[&] {
                                   replaceAll(u"viel zu lang für zwanzig Zeichen"_s);
                                   form.close();
                               },
                               [&] {
                                   replaceAll(u"Meier"_s);
                                   form.close();
                               }});
    EXPECT_TRUE(form.exec(table.get(), u"Name"_s, QString(), false));
    EXPECT_EQ(table->fieldByName(u"Name"_s)->value().toString(), u"Meier"_s);
}

TEST_F(DbMemoFormTest, LinesComeBackOnlyWhenAsked)
{
    QStringList lines{u"eins"_s, u"zwei"_s};
    ModalScript script(&form, {[&] {
                                   type(u"!"_s);
                                   form.close();
                               },
                               [&] {
                                   type(u"\ndrei"_s);
                                   form.close();
                               }});
    EXPECT_TRUE(form.exec(lines, u"Liste"_s, false));
    EXPECT_EQ(lines, (QStringList{u"eins"_s, u"zwei"_s}));
    EXPECT_TRUE(form.exec(lines, u"Liste"_s, true));
    EXPECT_EQ(lines, (QStringList{u"eins"_s, u"zwei"_s, u"drei"_s}));

    QString text = u"alt"_s;
    ModalScript again(&form, {[&] {
        type(u"er"_s);
        form.close();
    }});
    EXPECT_TRUE(form.execStr(text, u"Text"_s, true));
    EXPECT_EQ(text, u"alter"_s);
}

// Opened from the tool dialog, which stays on top, the editor stands above
// it, and is an ordinary window again afterwards.
TEST_F(DbMemoFormTest, OpenedFromADialogThatStaysOnTopItStandsAboveIt)
{
    QDialog tool(nullptr, Qt::WindowStaysOnTopHint);
    tool.setWindowModality(Qt::ApplicationModal);
    tool.show();
    bool onTop = false;
    QString text = u"Notiz"_s;
    ModalScript script(&form, {[&] {
        onTop = form.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        form.close();
    }});
    form.execStr(text, u"Memo"_s, true);
    EXPECT_TRUE(onTop);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(DbMemoFormTest, SavedToAFileThenUnchangedStillReportsTheChange)
{
    const QString file = folder.filePath(u"notiz.txt"_s);
    QString text = u"Text"_s;
    interaction.fileAnswers.enqueue(file);
    ModalScript script(&form, {[&] {
        type(u" mehr"_s);
        action("acSave")->trigger();
        EXPECT_TRUE(form.Modified());
        EXPECT_FALSE(form.mText()->document()->isModified());
        form.close();
    }});
    EXPECT_TRUE(form.execStr(text, u"Text"_s, true));
    EXPECT_EQ(text, u"Text mehr"_s);
    EXPECT_EQ(interaction.lastText(), u"Datei gespeichert"_s);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "Text mehr");
}

TEST_F(DbMemoFormTest, AFileIsSavedOnRequestAndAnUnreadableOneNotOffered)
{
    const QString file = folder.filePath(u"brief.txt"_s);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Hallo\r\nWelt\r\n");
    }
    interaction.buttonAnswers.enqueue(Interaction::Yes);
    ModalScript script(&form, {[&] {
        EXPECT_EQ(form.mText()->toPlainText(), u"Hallo\nWelt\n"_s);
        type(u"!"_s);
        form.close();
    }});
    EXPECT_TRUE(form.exec(file, QString(), false));
    EXPECT_EQ(interaction.messages.at(0).text, u"Daten noch speichern?"_s);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "Hallo\r\nWelt\r\n!");

    const QString folderName = folder.filePath(u"ordner"_s);
    ASSERT_TRUE(QDir().mkpath(folderName + u"/x.txt"_s)); // a folder does not read as a file
    interaction.messages.clear();
    ModalScript none(&form, {});
    EXPECT_FALSE(form.exec(folderName + u"/x.txt"_s, QString(), false));
    EXPECT_EQ(none.showings(), 0);
    EXPECT_EQ(interaction.lastText(), u"Datei kann nicht geladen werden!"_s);
}

TEST_F(DbMemoFormTest, PrintingEndsWithItsOwnMessageAndOpenStartsAtTheFile)
{
    const QString pdf = folder.filePath(u"druck.pdf"_s);
    interaction.printerAnswer = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    form.mText()->setPlainText(u"Zeile"_s);
    action("acPrint")->trigger();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(interaction.lastText(), u"Printing finished"_s);

    form.setDateiname(folder.filePath(u"alt.txt"_s));
    action("acOpen")->trigger();
    ASSERT_FALSE(interaction.fileDialogs.isEmpty());
    EXPECT_EQ(interaction.fileDialogs.last().fileName, folder.filePath(u"alt.txt"_s));
}

TEST_F(DbMemoFormTest, TheHtmlButtonOffersTheHtmlMenusActions)
{
    QMenu *dropDown = form.btHtm()->menu();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(form.btHtm()->toolTip(), u"HTML einfügen"_s);
    EXPECT_EQ(dropDown->actions().first()->text(), u"** HTML **"_s);
    EXPECT_FALSE(dropDown->actions().first()->isEnabled());
    QAction *fromButton = nullptr;
    for (QAction *entry : dropDown->actions())
        if (entry->text() == u"Fett <b>")
            fromButton = entry;
    ASSERT_NE(fromButton, nullptr);
    EXPECT_EQ(fromButton, action("acB"));

    form.mText()->setPlainText(u"ein Wort"_s);
    QTextCursor cursor = form.mText()->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    form.mText()->setTextCursor(cursor);
    fromButton->trigger();
    EXPECT_EQ(form.mText()->toPlainText(), u"ein <b>Wort</b>"_s);
}

TEST_F(DbMemoFormTest, WindowDiffersFromTheTextEditorWhereItShould)
{
    for (const char *name : {"btNew", "btOpen", "btSave", "btPrint", "btSearch", "btRepl", "btBack", "btDel",
                             "btCut", "btCopy", "btInsert", "btCancel", "btExit", "btHtm"})
        EXPECT_NE(form.findChild<QToolButton *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(form.findChild<QStatusBar *>()->findChild<QLabel *>()->text(), u"Line: 1"_s);
    EXPECT_FALSE(form.mnShop()->parentWidget() == nullptr);

    const QString longPath = u"/home/anwender/Dokumente/Velmora/Korrespondenz/2026/Dezember/Kunden/Brief an Frau Meier.txt"_s;
    form.setDateiname(longPath);
    form.setTitel();
    EXPECT_LE(form.windowTitle().size(), QStringLiteral("Edit: ").size() + 70);
    EXPECT_TRUE(form.windowTitle().endsWith(u"Brief an Frau Meier.txt"_s));
    form.setTitel(u"Notiz"_s);
    EXPECT_EQ(form.windowTitle(), u"Edit: Notiz"_s);

    // New asks by its key and counts as a change in modal use only.
    interaction.buttonAnswers.enqueue(Interaction::Yes);
    QString text = u"weg"_s;
    ModalScript script(&form, {[&] {
        EXPECT_TRUE(TdbMemoForm::modalEditing());
        EXPECT_TRUE(action("acCancel")->isVisible());
        action("acNew")->trigger();
        form.close();
    }});
    EXPECT_TRUE(form.execStr(text, u"T"_s, true));
    EXPECT_EQ(text, QString());
    EXPECT_EQ(interaction.messages.at(0).text, u"Inhalt wirklich löschen?"_s);
    EXPECT_FALSE(TdbMemoForm::modalEditing());
}

class DbMemoFieldRoundTrip : public ::testing::TestWithParam<QString>
{
protected:
    ScriptedInteraction interaction;
    TdbMemoForm form;
};

TEST_P(DbMemoFieldRoundTrip, UmlautsLineBreaksAndAMegabyteComeBackExactly)
{
    QString big;
    big.reserve(1 << 20);
    while (big.size() < (1 << 20))
        big += u"Grüße aus Zürich, Zeile für Zeile – ß€\n"_s;
    for (const QString &text : {u"Ärger über Öl\nzweite Zeile\n\ndritte"_s, big}) {
        FieldTable table(GetParam(), u"MemoNotes"_s);
        ModalScript script(&form, {[&] {
            form.mText()->setPlainText(text);
            form.mText()->document()->setModified(true);
            form.close();
        }});
        EXPECT_TRUE(form.exec(&table.dataSet(), u"Note"_s, QString(), false));
        table.dataSet().post();
        EXPECT_EQ(table.stored(u"Note"_s).toString(), text);

        // Unchanged, it is not written again.
        ModalScript again(&form, {[&] {
            EXPECT_EQ(form.mText()->toPlainText(), text);
            form.close();
        }});
        EXPECT_FALSE(form.exec(&table.dataSet(), u"Note"_s, QString(), false));
        EXPECT_EQ(table.dataSet().state(), DataSet::State::Browse);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DbMemoFieldRoundTrip, ::testing::ValuesIn(FieldTable::engineNames()),
                         [](const auto &info) { return info.param.toStdString(); });

} // namespace
