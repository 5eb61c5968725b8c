#include "editors/textedit/editorbox.h"
#include "editors/textedit/searchdialog.h"
#include "editors/textedit/textform.h"

#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>

namespace {

class TextFormTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QByteArray readBytes(const QString &fileName) const
    {
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
        return file.readAll();
    }

    void writeBytes(const QString &fileName, const QByteArray &bytes) const
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QAction *action(const char *name) const
    {
        auto *found = form.findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void selectText(const QString &text)
    {
        const qsizetype start = form.Editor()->toPlainText().indexOf(text);
        ASSERT_GE(start, 0);
        QTextCursor cursor = form.Editor()->textCursor();
        cursor.setPosition(int(start));
        cursor.setPosition(int(start + text.size()), QTextCursor::KeepAnchor);
        form.Editor()->setTextCursor(cursor);
    }

    void loadAndWait(const QString &fileName)
    {
        interaction.fileAnswers.enqueue(fileName);
        QSignalSpy loaded(&form, &TTextForm::loaded);
        form.mnOpenClick();
        if (loaded.isEmpty()) {
            ASSERT_TRUE(loaded.wait(30000));
        }
    }

    QString statusText() const
    {
        return form.findChild<QStatusBar *>()->findChild<QLabel *>()->text();
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto &shown : interaction.messages)
            texts.append(shown.text);
        return texts;
    }

    QTemporaryDir m_dir;
    ScriptedInteraction interaction;
    TTextForm form;
};

TEST_F(TextFormTest, MenusCarryTheGermanCaptionsAndHelpIsHidden)
{
    QStringList titles;
    const auto menus = form.findChild<QMenuBar *>()->actions();
    for (QAction *menu : menus) {
        if (menu->isVisible())
            titles.append(menu->text());
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                                   QStringLiteral("&Suchen"), QStringLiteral("&Extras"),
                                   QStringLiteral("&Html")}));
    EXPECT_EQ(action("SearchFind")->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_EQ(action("SearchFindNext")->shortcut(), QKeySequence(QStringLiteral("F3")));
    EXPECT_EQ(action("EditUndo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(action("SearchFind")->toolTip(), QStringLiteral("Suchen"));
    EXPECT_EQ(action("SearchFind")->statusTip(), QStringLiteral("Angegebenen Text suchen"));
    EXPECT_EQ(action("acH2")->text(), QStringLiteral("<H2>"));
    EXPECT_EQ(action("acImg")->text(), QStringLiteral("Bild einfügen <img>"));
    EXPECT_FALSE(action("mnInfo")->isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit: "));
}

TEST_F(TextFormTest, StatusShowsTheCaretLine)
{
    form.show();
    EXPECT_EQ(statusText(), QStringLiteral("Zeile: 1"));
    form.Editor()->setPlainText(QStringLiteral("eins\nzwei\ndrei"));
    form.Editor()->moveCursor(QTextCursor::End);
    EXPECT_EQ(statusText(), QStringLiteral("Zeile: 3"));
}

TEST_F(TextFormTest, HtmlMenuAppliesItsTagToTheSelection)
{
    struct Case
    {
        const char *action;
        const char *text;
        const char *selection; // empty: the caret stands at the end
        const char *input;     // typed into the input box
        const char *result;
    } cases[] = {
        {"acH2", "Der Titel hier", "Titel", "", "Der <h2>Titel</h2> hier"},
        {"acB", "ab", "", "", "ab<b></b>"},
        {"acBR", "eins zwei drei", "zwei", "", "eins <br> drei"},
        {"acX", "x <b>fett</b> und <i>kursiv</i> <", "<b>fett</b> und <i>kursiv</i> <", "",
         "x fett und kursiv <"},
        {"acX", "<b>bleibt</b>", "", "", "<b>bleibt</b>"},
        {"acA", "zur Seite gehen", "Seite", "https://a.example/?q=1&r=2",
         "zur <a href=\"https://a.example/?q=1&r=2\" target=\"_blank\">Seite</a> gehen"},
        {"acImg", "ein Wort hier", "Wort", "bild.png",
         "ein <img src=\"bild.png\" alt=\"\" border=\"0\">Wort hier"},
    };
    for (const Case &c : cases) {
        form.Editor()->setPlainText(QString::fromUtf8(c.text));
        if (*c.selection)
            selectText(QString::fromUtf8(c.selection));
        else
            form.Editor()->moveCursor(QTextCursor::End);
        if (*c.input)
            interaction.inputAnswers.enqueue(QString::fromUtf8(c.input));
        action(c.action)->trigger();
        EXPECT_EQ(form.Editor()->toPlainText(), QString::fromUtf8(c.result)) << c.action;
    }
    EXPECT_TRUE(interaction.messages.isEmpty());
    EXPECT_EQ(interaction.inputPrompts,
              (QStringList{QStringLiteral("Zieladresse?"), QStringLiteral("Bildadresse eingeben:")}));
}

TEST_F(TextFormTest, LinkNeedsASelectionAndACancelledAddressChangesNothing)
{
    form.Editor()->setPlainText(QStringLiteral("Text"));
    action("acA")->trigger();
    EXPECT_EQ(interaction.lastText(), QStringLiteral("Nichts markiert!"));
    EXPECT_EQ(interaction.messages.last().type, Interaction::DialogType::Error);
    EXPECT_TRUE(interaction.inputPrompts.isEmpty());

    selectText(QStringLiteral("Text"));
    interaction.inputAnswers.enqueue(QString()); // cancelled
    action("acA")->trigger();
    interaction.inputAnswers.enqueue(QString());
    action("acImg")->trigger();
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("Text"));
}

TEST_F(TextFormTest, NewDocumentAsksForANameOnceThenSavesSilently)
{
    form.Editor()->setPlainText(QStringLiteral("Hallo"));
    interaction.fileAnswers.enqueue(path(QStringLiteral("brief")));
    form.mnSaveClick();
    ASSERT_EQ(interaction.fileDialogs.size(), 1);
    EXPECT_EQ(interaction.fileDialogs[0].caption, QStringLiteral("Speichern unter"));
    // The default extension is added to a name without one.
    EXPECT_EQ(form.Dateiname(), path(QStringLiteral("brief.txt")));
    EXPECT_EQ(form.windowTitle(), u"Edit: " + path(QStringLiteral("brief.txt")));
    EXPECT_EQ(interaction.lastText(), QStringLiteral("Datei gespeichert"));
    EXPECT_EQ(readBytes(form.Dateiname()), QByteArray("Hallo"));

    form.Editor()->appendPlainText(QStringLiteral("Welt"));
    form.mnSaveClick();
    EXPECT_EQ(interaction.fileDialogs.size(), 1);
    EXPECT_EQ(readBytes(form.Dateiname()), QByteArray("Hallo\r\nWelt"));

    interaction.fileAnswers.enqueue(path(QStringLiteral("kopie.txt")));
    form.mnSaveAsClick();
    EXPECT_EQ(interaction.fileDialogs.size(), 2);
    EXPECT_EQ(interaction.fileDialogs[1].fileName, path(QStringLiteral("brief.txt")));
    EXPECT_EQ(form.Dateiname(), path(QStringLiteral("kopie.txt")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("kopie.txt"))));

    // A cancelled save dialog writes nothing and keeps the name.
    form.mnSaveAsClick();
    EXPECT_EQ(form.Dateiname(), path(QStringLiteral("kopie.txt")));
}

TEST_F(TextFormTest, CloseStillAsksAfterASave)
{
    form.show();
    form.Editor()->setPlainText(QStringLiteral("Inhalt"));
    form.Editor()->document()->setModified(true);
    // "/n" in the path stays as it is.
    const QString fileName = path(QStringLiteral("notiz.txt"));
    interaction.fileAnswers.enqueue(fileName);
    form.mnSaveClick();
    ASSERT_EQ(interaction.lastText(), QStringLiteral("Datei gespeichert"));

    interaction.buttonAnswers.enqueue(Interaction::Cancel);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(interaction.lastText(), u"Speichern " + fileName + u'?');
    EXPECT_EQ(interaction.messages.last().buttons,
              Interaction::Yes | Interaction::No | Interaction::Cancel);

    interaction.buttonAnswers.enqueue(Interaction::No);
    EXPECT_TRUE(form.close());
}

TEST_F(TextFormTest, KeptTextStaysChangedAcrossShowings)
{
    form.show();
    form.Editor()->setPlainText(QStringLiteral("ungesichert"));
    form.Editor()->document()->setModified(true);
    interaction.buttonAnswers.enqueue(Interaction::No);
    EXPECT_TRUE(form.close());
    ASSERT_EQ(interaction.messages.size(), 1);

    form.show(); // the same form, as the launcher keeps its page
    form.hide(); // and undocked and docked again
    form.show();
    EXPECT_TRUE(form.Editor()->document()->isModified());
    interaction.buttonAnswers.enqueue(Interaction::Cancel);
    EXPECT_FALSE(form.close()) << "the kept text is still asked for";
    EXPECT_EQ(interaction.messages.size(), 2);
    interaction.buttonAnswers.enqueue(Interaction::No);
    EXPECT_TRUE(form.close());
}

TEST_F(TextFormTest, YesToTheCloseQuestionKeepsTheFormWhenTheSaveDoesNotHappen)
{
    form.show();
    form.Editor()->setPlainText(QStringLiteral("ungesichert"));
    form.Editor()->document()->setModified(true);
    interaction.buttonAnswers.enqueue(Interaction::Yes); // the save dialog is then cancelled
    EXPECT_FALSE(form.close());
    EXPECT_EQ(interaction.fileDialogs.size(), 1);

    interaction.buttonAnswers.enqueue(Interaction::Yes);
    interaction.fileAnswers.enqueue(path(QStringLiteral("b.txt")));
    EXPECT_TRUE(form.close());
    EXPECT_EQ(readBytes(path(QStringLiteral("b.txt"))), QByteArray("ungesichert"));
}

TEST_F(TextFormTest, ReadOnlyTextIsNotSaved)
{
    form.Editor()->setPlainText(QStringLiteral("x"));
    form.Editor()->setReadOnly(true);
    form.mnSaveAsClick();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Read only mode")});
    EXPECT_EQ(interaction.messages.last().type, Interaction::DialogType::Error);
    EXPECT_TRUE(interaction.fileDialogs.isEmpty());
    EXPECT_FALSE(form.canSave());
}

TEST_F(TextFormTest, LoadErrorsHaveTheirOwnTextsAndKeepTheDocument)
{
    form.Editor()->setPlainText(QStringLiteral("bleibt"));
    interaction.fileAnswers.enqueue(path(QStringLiteral("fehlt.txt")));
    form.mnOpenClick();
    EXPECT_EQ(interaction.lastText(), QStringLiteral("Datei kann nicht geladen werden!"));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path(QStringLiteral("auch-fehlt.txt"))),
                  QUrl::fromLocalFile(path(QStringLiteral("dritte.txt")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.Editor()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.Editor()->viewport(), &drop);
    EXPECT_EQ(interaction.lastText(), QStringLiteral("Datei kann nicht geladen werden."));
    EXPECT_EQ(interaction.messages.size(), 2);
    for (const auto &shown : interaction.messages)
        EXPECT_EQ(shown.type, Interaction::DialogType::Error);

    // A later save must not overwrite a file that could not be read.
    EXPECT_TRUE(form.Dateiname().isEmpty());
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("bleibt"));
}

TEST_F(TextFormTest, DroppedFileIsLoadedAndFurtherFilesIgnored)
{
    writeBytes(path(QStringLiteral("erste.txt")), "erste");
    writeBytes(path(QStringLiteral("zweite.txt")), "zweite");
    form.FormDropFiles({path(QStringLiteral("erste.txt")), path(QStringLiteral("zweite.txt"))});
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("erste"));
    EXPECT_EQ(form.Dateiname(), path(QStringLiteral("erste.txt")));
    EXPECT_EQ(form.windowTitle(), u"Edit: " + path(QStringLiteral("erste.txt")));
    EXPECT_FALSE(form.Editor()->document()->isModified());
}

TEST_F(TextFormTest, SavingKeepsEncodingAndLineEnds)
{
    struct Case
    {
        const char *name;
        QByteArray original;
        QByteArray saved; // after appending "ü" to the last line
    } cases[] = {
        {"cp1252-crlf", "Gr\xfc\xdf" "e\r\nZeile", "Gr\xfc\xdf" "e\r\nZeile\xfc"},
        {"utf8-lf", "Gr\xc3\xbc\xc3\x9f" "e\nZeile", "Gr\xc3\xbc\xc3\x9f" "e\nZeile\xc3\xbc"},
        {"utf8-bom-crlf", "\xef\xbb\xbfGr\xc3\xbc\r\nx\r\n",
         "\xef\xbb\xbfGr\xc3\xbc\r\nx\r\n\xc3\xbc"},
        {"cp1252-cr", "a\rb", "a\rb\xfc"},
        {"ascii-lf", "a\nb\n", "a\nb\n\xfc"},
    };
    for (const Case &c : cases) {
        const QString fileName = path(QString::fromLatin1(c.name));
        writeBytes(fileName, c.original);
        loadAndWait(fileName);
        form.Editor()->moveCursor(QTextCursor::End);
        form.Editor()->insertPlainText(QStringLiteral("ü"));
        form.mnSaveClick();
        EXPECT_EQ(readBytes(fileName), c.saved) << c.name;
    }
}

TEST_F(TextFormTest, NewDocumentIsWrittenInTheDefaultFormat)
{
    form.Editor()->setPlainText(QStringLiteral("Äpfel\nBirnen"));
    interaction.fileAnswers.enqueue(path(QStringLiteral("neu.txt")));
    form.mnSaveClick();
    EXPECT_EQ(readBytes(path(QStringLiteral("neu.txt"))), QByteArray("\xc4pfel\r\nBirnen"));
}

TEST_F(TextFormTest, FailedSaveKeepsTheNewNameAndSaysSo)
{
    // A folder cannot be replaced by a file.
    const QString folder = path(QStringLiteral("ordner.txt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    form.Editor()->setPlainText(QStringLiteral("neu"));
    interaction.fileAnswers.enqueue(folder);
    form.mnSaveClick();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Fehler beim Speichern")});
    EXPECT_EQ(interaction.messages.last().type, Interaction::DialogType::Error);
    EXPECT_EQ(form.Dateiname(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(TextFormTest, NewAsksFirstAndClearsOnYes)
{
    writeBytes(path(QStringLiteral("t.txt")), "Text");
    loadAndWait(path(QStringLiteral("t.txt")));
    form.mnNewClick(); // answered No
    EXPECT_EQ(interaction.lastText(), QStringLiteral("Inhalt wirklich löschen?"));
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("Text"));

    interaction.buttonAnswers.enqueue(Interaction::Yes);
    form.mnNewClick();
    EXPECT_TRUE(form.Editor()->toPlainText().isEmpty());
    EXPECT_TRUE(form.Dateiname().isEmpty());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit: "));
    EXPECT_FALSE(form.Editor()->document()->isModified());
}

TEST_F(TextFormTest, LargeFileGoesInPiecewiseAndASaveWaitsForAllOfIt)
{
    QByteArray bytes;
    const QByteArray line = "Zeile mit etwas Text f\xfcr den Test\r\n";
    while (bytes.size() < 6 * 1024 * 1024)
        bytes += line;
    const QString fileName = path(QStringLiteral("gross.txt"));
    writeBytes(fileName, bytes);
    form.show();

    interaction.fileAnswers.enqueue(fileName);
    QSignalSpy loaded(&form, &TTextForm::loaded);
    form.mnOpenClick();
    ASSERT_TRUE(form.isLoading());
    EXPECT_TRUE(form.Editor()->isReadOnly());
    // Saving in the middle of the load writes the whole file, unchanged.
    form.mnSaveClick();
    EXPECT_FALSE(form.isLoading());
    EXPECT_FALSE(form.Editor()->isReadOnly());
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(readBytes(fileName), bytes);
    EXPECT_EQ(form.Editor()->document()->blockCount(), bytes.count('\n') + 1);

    // A load that finishes on its own leaves an unmodified document.
    interaction.fileAnswers.enqueue(fileName);
    form.mnOpenClick();
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_FALSE(form.Editor()->document()->isModified());
    EXPECT_EQ(form.Editor()->document()->characterCount() - 1,
              bytes.size() - bytes.count('\r'));
}

TEST_F(TextFormTest, FindReplaceAndFindNext)
{
    form.Editor()->setPlainText(QStringLiteral("Ein Hund, ein hund, kein Hund"));
    TSearchDialog *find = form.findDialog();
    emit find->findRequested({QStringLiteral("hund")});
    EXPECT_EQ(form.Editor()->textCursor().selectionStart(), 4);
    action("SearchFindNext")->trigger();
    EXPECT_EQ(form.Editor()->textCursor().selectionStart(), 14);

    TSearchDialog *replace = form.replaceDialog();
    emit replace->replaceAllRequested({QStringLiteral("Hund"), true}, QStringLiteral("Kater"));
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("Ein Kater, ein hund, kein Kater"));

    form.Editor()->moveCursor(QTextCursor::End);
    action("SearchFindNext")->trigger();
    EXPECT_EQ(interaction.lastText(), QStringLiteral("Text nicht gefunden: \"Hund\""));
}

TEST_F(TextFormTest, ClipboardGoesThroughTheInteraction)
{
    form.Editor()->setPlainText(QStringLiteral("eins\nzwei"));
    form.Editor()->selectAll();
    action("EditCopy")->trigger();
    EXPECT_EQ(interaction.clipboard, QStringLiteral("eins\nzwei"));
    action("EditCut")->trigger();
    EXPECT_TRUE(form.Editor()->toPlainText().isEmpty());
    interaction.clipboard = QStringLiteral("neu");
    QTest::keySequence(form.Editor(), QKeySequence::Paste);
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("neu"));
}

TEST_F(TextFormTest, CtrlSSavesAndCtrlOOpens)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Editor()->setFocus();
    QTest::keyClicks(form.Editor(), QStringLiteral("Hallo"));
    interaction.fileAnswers.enqueue(path(QStringLiteral("taste.txt")));
    QTest::keyClick(form.Editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readBytes(path(QStringLiteral("taste.txt"))), QByteArray("Hallo"));

    QFile other(path(QStringLiteral("anderer.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("Anderer Text");
    other.close();
    interaction.fileAnswers.enqueue(other.fileName());
    QTest::keyClick(form.Editor(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("Anderer Text"));
}

TEST_F(TextFormTest, DeleteKeyWorksWithAndWithoutSelection)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Editor()->setFocus();
    form.Editor()->setPlainText(QStringLiteral("abcdef"));
    QTest::keyClick(form.Editor(), Qt::Key_Delete);
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("bcdef"));
    selectText(QStringLiteral("cd"));
    QTest::keyClick(form.Editor(), Qt::Key_Delete);
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("bef"));
    action("EditDelete")->trigger(); // nothing selected now
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("bef"));
}

TEST_F(TextFormTest, PrintDialogCancelledPrintsNothing)
{
    form.Editor()->setPlainText(QStringLiteral("Zeile"));
    action("acPrint")->trigger();
    EXPECT_EQ(interaction.printDialogs, 1);
    EXPECT_TRUE(interaction.messages.isEmpty());
}

// Prints into a PDF instead of asking for a printer.
class PdfPrinting : public ScriptedInteraction
{
public:
    explicit PdfPrinting(const QString &file) : m_file(file) {}

    bool choosePrinter(QPrinter &printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_file);
        return true;
    }

private:
    QString m_file;
};

TEST_F(TextFormTest, PrintsInTheFontTheBoxShows)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(14);
    font.setBold(true);
    font.setItalic(true);
    form.Editor()->setFont(font);
    form.Editor()->setPlainText(QStringLiteral("Zeile"));
    const QString pdf = path(QStringLiteral("druck.pdf"));
    PdfPrinting printing(pdf);
    action("acPrint")->trigger();
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    EXPECT_TRUE(fonts.readAllStandardOutput().contains("DejaVuSerif-BoldItalic"));
    EXPECT_EQ(printing.lastText(), QStringLiteral("Druck beendet"));
}

TEST_F(TextFormTest, LineWrapTogglesScrollBars)
{
    QAction *wrap = action("mnZeilenumbruch");
    EXPECT_TRUE(wrap->isChecked());
    EXPECT_EQ(form.Editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    wrap->trigger();
    EXPECT_EQ(form.Editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(form.Editor()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    wrap->trigger();
    EXPECT_EQ(form.Editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(form.Editor()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(TextFormTest, ExecEditsLinesModallyAndCancelDiscards)
{
    QTimer::singleShot(0, &form, [this] {
        EXPECT_TRUE(form.isModal());
        EXPECT_TRUE(action("acCancel")->isVisible());
        form.Editor()->moveCursor(QTextCursor::End);
        form.Editor()->insertPlainText(QStringLiteral("!"));
        action("acExit")->trigger(); // asks; answered No
    });
    EXPECT_TRUE(form.exec(QStringLiteral("Notiz"), {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("a\nb!"));
    EXPECT_FALSE(form.execModul());
    EXPECT_FALSE(action("acCancel")->isVisible());

    QTimer::singleShot(0, &form, [this] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit: Notiz"));
        form.Editor()->insertPlainText(QStringLiteral("x"));
        action("acCancel")->trigger();
    });
    const qsizetype asked = interaction.messages.size();
    EXPECT_FALSE(form.exec(QStringLiteral("Notiz"), {QStringLiteral("c")}));
    EXPECT_EQ(interaction.messages.size(), asked);
}

TEST(TextFormPage, WorksAsAPageInsideAnotherWindow)
{
    ScriptedInteraction interaction;
    QWidget host;
    auto *form = new TTextForm(&host);
    host.show();
    ASSERT_FALSE(form->isWindow());
    form->Editor()->setPlainText(QStringLiteral("Seite"));
    form->Editor()->document()->setModified(true);
    interaction.buttonAnswers.enqueue(Interaction::Cancel);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    interaction.buttonAnswers.enqueue(Interaction::No);
    QSignalSpy closed(form, &TTextForm::closed);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->parentWidget(), &host);
}

TEST(TextFormPage, ExecFromAPageRunsAsADialogAndReturnsToThePage)
{
    ScriptedInteraction interaction;
    QWidget host;
    auto *form = new TTextForm(&host);
    host.show();
    bool wasDialog = false;
    QTimer::singleShot(0, form, [&] {
        wasDialog = form->isWindow() && form->isModal();
        form->Editor()->insertPlainText(QStringLiteral("neu "));
        form->close(); // the question is answered No
    });
    EXPECT_TRUE(form->exec(QStringLiteral("Memo"), {QStringLiteral("alt")}));
    EXPECT_TRUE(wasDialog);
    EXPECT_FALSE(form->isWindow());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->parentWidget(), &host);
    EXPECT_EQ(form->Editor()->toPlainText(), QStringLiteral("neu alt"));
}

} // namespace
