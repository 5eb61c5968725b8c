#include "editors/rtfedit/paraattributes.h"
#include "editors/rtfedit/rtfform.h"
#include "editors/rtfedit/rtfruler.h"
#include "editors/rtfedit/rtftextedit.h"
#include "editors/rtfedit/updown.h"
#include "formats/rtf/pagesetup.h"
#include "formats/rtf/rtfreader.h"
#include "editors/textedit/searchdialog.h"
#include "foundation/folders.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QTextTable>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

class RtfFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.resize(600, 400);
        form.show();
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void type(const QString &text) { form.Editor()->textCursor().insertText(text); }

    void select(int start, int end)
    {
        QTextCursor cursor = form.Editor()->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        form.Editor()->setTextCursor(cursor);
    }

    bool boldAt(int position) const
    {
        QTextCursor cursor(form.Editor()->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().fontWeight() > QFont::Medium;
    }

    static bool titled()
    {
        SetApplicationTitle(QStringLiteral("RTF Editor"));
        return true;
    }

    // The caption is made when the form is created, so the title comes first.
    const bool m_titled = titled();
    ScriptedInteraction scripted;
    QTemporaryDir dir;
    TRtfForm form;
};

TEST_F(RtfFormTest, RulerMarkersFollowTheParagraph)
{
    RtfRuler *ruler = form.Ruler();
    EXPECT_EQ(ruler->firstInd()->x(), 2);
    EXPECT_EQ(ruler->leftInd()->x(), 2);
    EXPECT_EQ(ruler->rightInd()->x(), ruler->contentsRect().width() - 14);
    EXPECT_EQ(ruler->rulerLine()->x(), 4);
    EXPECT_EQ(ruler->rulerLine()->width(), ruler->contentsRect().width() - 8);

    ParaAttributes para(form.Editor());
    para.setFirstIndent(30);
    form.SelectionChange();
    EXPECT_EQ(ruler->firstInd()->x(), 42);
    EXPECT_EQ(ruler->leftInd()->x(), 42) << "left indent 0 counts from the first line";
}

TEST_F(RtfFormTest, DroppingTheLeftMarkerSetsTheIndentAgainstTheFirstIndent)
{
    RtfRuler *ruler = form.Ruler();
    type(QStringLiteral("Absatz"));
    ParaAttributes para(form.Editor());
    para.setFirstIndent(30);
    form.SelectionChange();
    ASSERT_EQ(ruler->leftInd()->x(), 42);

    // Grabbed 44 pixels into the marker: its left edge goes to 42 + 44 - 5 = 81,
    // which is 60 units from the gutter.
    form.RulerItemMouseDown(ruler->leftInd(), 44);
    EXPECT_EQ(ruler->leftInd()->x(), 81);
    form.LeftIndMouseUp();
    EXPECT_EQ(para.firstIndent(), 30);
    EXPECT_EQ(para.leftIndent(), 30);
    const QTextBlockFormat block = form.Editor()->document()->begin().blockFormat();
    EXPECT_DOUBLE_EQ(block.leftMargin(), 80.0);
    EXPECT_DOUBLE_EQ(block.textIndent(), -40.0);

    // Moving the first marker keeps the left marker where it stands.
    form.RulerItemMouseDown(ruler->firstInd(), 5);
    form.RulerItemMouseMove(ruler->firstInd(), 5 - 40);
    form.FirstIndMouseUp();
    EXPECT_EQ(para.firstIndent(), 0);
    EXPECT_EQ(para.leftIndent(), 60);
    EXPECT_EQ(ruler->firstInd()->x(), 2);
    EXPECT_EQ(ruler->leftInd()->x(), 82);
}

TEST_F(RtfFormTest, DroppingTheRightMarkerSetsTheRightIndent)
{
    RtfRuler *ruler = form.Ruler();
    const int width = ruler->contentsRect().width();
    form.RulerItemMouseDown(ruler->rightInd(), 4);
    form.RulerItemMouseMove(ruler->rightInd(), 4 - 40);
    EXPECT_EQ(ruler->rightInd()->x(), width - 14 - 40);
    form.RightIndMouseUp();
    EXPECT_EQ(ParaAttributes(form.Editor()).rightIndent(), 30);
    EXPECT_EQ(ruler->rightInd()->x(), width - 14 - 40);
}

TEST_F(RtfFormTest, RefreshingTheToolBarNeverFormatsTheText)
{
    type(QStringLiteral("abcd"));
    select(0, 2);
    form.btBold()->setChecked(true);
    ASSERT_TRUE(boldAt(0));
    ASSERT_FALSE(boldAt(2));

    // The selection starts bold, so the refresh presses the bold button;
    // that press must not make "cd" bold.
    select(0, 4);
    EXPECT_TRUE(form.btBold()->isChecked());
    EXPECT_FALSE(form.isUpdating());
    EXPECT_TRUE(boldAt(0));
    EXPECT_FALSE(boldAt(2));
    EXPECT_FALSE(boldAt(3));

    select(2, 4);
    EXPECT_FALSE(form.btBold()->isChecked());
    EXPECT_TRUE(boldAt(0));
}

TEST_F(RtfFormTest, ToolBarFollowsTheCaret)
{
    type(QStringLiteral("eins"));
    QTextCharFormat format;
    format.setFontItalic(true);
    format.setFontUnderline(true);
    format.setFontPointSize(14);
    format.setFontFamilies({QStringLiteral("Courier New")});
    select(0, 4);
    form.Editor()->mergeCurrentCharFormat(format);
    ParaAttributes(form.Editor()).setAlignment(Qt::AlignHCenter);
    select(1, 1);
    EXPECT_TRUE(form.btItalic()->isChecked());
    EXPECT_TRUE(form.btUnder()->isChecked());
    EXPECT_FALSE(form.btBold()->isChecked());
    EXPECT_EQ(form.FontSize()->text(), QStringLiteral("14"));
    EXPECT_EQ(form.FontName()->currentText(), QStringLiteral("Courier New"));
    EXPECT_TRUE(form.CenterAlign()->isChecked());

    form.RightAlign()->trigger();
    EXPECT_EQ(ParaAttributes(form.Editor()).alignment(), Qt::AlignRight);
    form.BulletsButton()->trigger();
    EXPECT_TRUE(ParaAttributes(form.Editor()).bullets());
    form.BulletsButton()->trigger();
    EXPECT_EQ(form.Editor()->document()->begin().textList(), nullptr);
}

TEST_F(RtfFormTest, FontSizeBoxAppliesWholeNumbersOnly)
{
    type(QStringLiteral("Text"));
    select(0, 4);
    form.FontSize()->setText(QStringLiteral("18"));
    select(0, 4);
    EXPECT_EQ(form.FontSize()->text(), QStringLiteral("18"));
    form.FontSize()->setText(QStringLiteral("zwölf"));
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages[0].type, Interaction::DialogType::Error);
    form.FontSize()->clear();
    EXPECT_EQ(scripted.messages.size(), 1) << "an emptied box is no error";
    form.SelectionChange();
    EXPECT_EQ(form.FontSize()->text(), QStringLiteral("18"));

    // The arrows step from the number shown and stop at 48.
    form.FontSize()->setText(QStringLiteral("47"));
    form.FontSizeUpDown()->step(1);
    form.FontSizeUpDown()->step(1);
    EXPECT_EQ(form.FontSize()->text(), QStringLiteral("48"));
}

TEST_F(RtfFormTest, AttributesCopyAndPaste)
{
    type(QStringLiteral("fett normal"));
    select(0, 4);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontPointSize(16);
    format.setForeground(QColor(Qt::red));
    form.Editor()->mergeCurrentCharFormat(format);
    form.AttrCopyExecute();
    select(5, 11);
    form.AttrPasteExecute();
    QTextCursor cursor(form.Editor()->document());
    cursor.setPosition(8);
    EXPECT_TRUE(cursor.charFormat().fontWeight() > QFont::Medium);
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 16);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::red));
}

TEST_F(RtfFormTest, NewDocumentCaptionAndStatus)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("RTF Editor - Unbenannt"));
    EXPECT_EQ(form.FileName(), QStringLiteral("Unbenannt"));
    EXPECT_EQ(form.Editor()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form.statusPanel(0), QStringLiteral("Z:   1   K:   1"));
    EXPECT_EQ(form.statusPanel(1), QString());
    type(QStringLiteral("ab\ncd"));
    EXPECT_EQ(form.statusPanel(0), QStringLiteral("Z:   2   K:   3"));

    // A paragraph wrapped over several lines counts each line.
    form.FileNew();
    type(QString(400, u'x') + QStringLiteral(" ende"));
    const QTextBlock block = form.Editor()->document()->begin();
    ASSERT_GT(block.layout()->lineCount(), 1);
    QTextCursor end = form.Editor()->textCursor();
    end.movePosition(QTextCursor::End);
    form.Editor()->setTextCursor(end);
    const QTextLine last = block.layout()->lineAt(block.layout()->lineCount() - 1);
    EXPECT_EQ(form.statusPanel(0), QString::asprintf("Z: %3d   K: %3d", block.layout()->lineCount(),
                                                      end.position() - last.textStart() + 1));
    EXPECT_EQ(form.statusPanel(1), QStringLiteral("geändert"));

    form.ShowHint(QStringLiteral("Speichern unter"));
    EXPECT_EQ(form.statusBar()->currentMessage(), QStringLiteral("Speichern unter"));
    form.ShowHint(QString());
    EXPECT_TRUE(form.statusBar()->currentMessage().isEmpty());
}

TEST_F(RtfFormTest, NewDoesNotAskOpenAndDropDo)
{
    type(QStringLiteral("ungesichert"));
    form.FileNew();
    EXPECT_TRUE(scripted.messages.isEmpty());
    EXPECT_TRUE(form.Editor()->toPlainText().isEmpty());
    EXPECT_EQ(form.statusPanel(1), QString());

    type(QStringLiteral("ungesichert"));
    scripted.buttonAnswers.enqueue(Interaction::Cancel);
    form.FileOpen();
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages[0].text, QStringLiteral("Speichern Unbenannt?"));
    EXPECT_EQ(scripted.messages[0].buttons, Interaction::Yes | Interaction::No | Interaction::Cancel);
    EXPECT_TRUE(scripted.fileDialogs.isEmpty()) << "cancel ends the command";
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("ungesichert"));

    write(QStringLiteral("gedroppt.txt"), "aus der Ablage");
    scripted.buttonAnswers.enqueue(Interaction::Cancel);
    form.FilesDropped({path(QStringLiteral("gedroppt.txt"))});
    EXPECT_EQ(scripted.messages.size(), 2);
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("ungesichert"));

    scripted.buttonAnswers.enqueue(Interaction::No);
    form.FilesDropped({path(QStringLiteral("gedroppt.txt"))});
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("aus der Ablage"));
    EXPECT_EQ(form.FileName(), path(QStringLiteral("gedroppt.txt")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("RTF Editor - gedroppt.txt"));
}

TEST_F(RtfFormTest, DroppedFilesReachTheFormInsteadOfTheText)
{
    write(QStringLiteral("brief.rtf"), "{\\rtf1 Brief}");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path(QStringLiteral("brief.rtf")))});
    QStringList dropped;
    QObject::connect(form.Editor(), &RtfTextEdit::filesDropped,
                     [&dropped](const QStringList &files) { dropped = files; });
    form.Editor()->insertFromMimeData(&data);
    EXPECT_EQ(dropped, QStringList{path(QStringLiteral("brief.rtf"))});
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("Brief"));
}

TEST_F(RtfFormTest, ClipboardCarriesRtf)
{
    type(QStringLiteral("normal fett"));
    select(7, 11);
    form.btBold()->setChecked(true);
    select(5, 11);
    std::unique_ptr<QMimeData> copied(form.Editor()->createMimeDataFromSelection());
    ASSERT_TRUE(copied->hasFormat(QStringLiteral("text/rtf")));
    QTextDocument copy;
    RtfReader().read(copied->data(QStringLiteral("text/rtf")), &copy);
    EXPECT_EQ(copy.toPlainText(), QStringLiteral("l fett"));

    form.FileNew();
    form.Editor()->insertFromMimeData(copied.get());
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("l fett"));
    EXPECT_FALSE(boldAt(0));
    EXPECT_TRUE(boldAt(3));
}

TEST_F(RtfFormTest, OpensRtfWithFormattingAndOtherFilesAsText)
{
    write(QStringLiteral("format.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 normal {\\b fett}}");
    write(QStringLiteral("notiz.txt"), "Gr\xFC\xDF" "e {\\b nicht}");
    scripted.fileAnswers.enqueue(path(QStringLiteral("format.rtf")));
    form.FileOpen();
    ASSERT_EQ(scripted.fileDialogs.size(), 1);
    EXPECT_EQ(scripted.fileDialogs[0].filter, QStringLiteral("Rich Text Files (*.rtf);;Text Files (*.txt)"));
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("normal fett"));
    EXPECT_TRUE(boldAt(7));
    EXPECT_FALSE(boldAt(0));
    EXPECT_EQ(form.statusPanel(1), QString());
    EXPECT_FALSE(form.Editor()->document()->isUndoAvailable());

    form.PerformFileOpen(path(QStringLiteral("notiz.txt")));
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("Grüße {\\b nicht}"));
    EXPECT_FALSE(form.Editor()->document()->isUndoAvailable());

    form.PerformFileOpen(path(QStringLiteral("fehlt.rtf")));
    EXPECT_TRUE(form.Editor()->toPlainText().isEmpty());
    EXPECT_EQ(form.FileName(), path(QStringLiteral("fehlt.rtf")));
}

// A letter's header, footer and footnote are not shown but said, and
// saved back after the user typed in the body.
TEST_F(RtfFormTest, SaysWhatTheDocumentKeepsAndSavesItBack)
{
    QFile letter(QStringLiteral(VELMORA_RTF_FIXTURES "/letter.rtf"));
    ASSERT_TRUE(letter.open(QIODevice::ReadOnly));
    const QByteArray original = letter.readAll();
    write(QStringLiteral("brief.rtf"), original);
    form.PerformFileOpen(path(QStringLiteral("brief.rtf")));
    EXPECT_EQ(form.statusPanel(3), QStringLiteral("Bleibt erhalten: Kopf- und Fußzeilen, 1 Fußnote"));
    QTest::keyClicks(form.Editor(), QStringLiteral("Basel, "));
    form.FileSave();
    const QByteArray saved = read(QStringLiteral("brief.rtf"));
    EXPECT_TRUE(saved.contains("Basel, "));
    for (const char *group : {"{\\header\\pard\\plain\\qr\\f1\\fs20 Brakkow AG {\\pict\\wmetafile8",
                              "{\\footer\\pard\\plain\\qc\\f1\\fs16 Seite {\\field{\\*\\fldinst PAGE}",
                              "{\\footnote\\pard\\plain\\f0\\fs20{\\super\\chftn} Vom 3. Januar.}"})
        EXPECT_TRUE(saved.contains(group)) << group;

    form.FileNew();
    EXPECT_EQ(form.statusPanel(3), QString());
    QTest::keyClicks(form.Editor(), QStringLiteral("Neu"));
    scripted.fileAnswers.enqueue(path(QStringLiteral("neu.rtf")));
    form.FileSave();
    EXPECT_FALSE(read(QStringLiteral("neu.rtf")).contains("\\header")) << "a new document keeps nothing of the one before";
}

TEST_F(RtfFormTest, SavingUntitledAsksForANameSavingNamedWritesSilently)
{
    type(QStringLiteral("Brief"));
    scripted.fileAnswers.enqueue(path(QStringLiteral("brief")));
    form.FileSave();
    ASSERT_EQ(scripted.fileDialogs.size(), 1);
    const QString saved = path(QStringLiteral("brief.rtf"));
    EXPECT_EQ(form.FileName(), saved) << "the default extension is added";
    EXPECT_EQ(form.windowTitle(), QStringLiteral("RTF Editor - brief.rtf"));
    EXPECT_EQ(form.statusPanel(1), QString());
    EXPECT_TRUE(RtfReader::isRtf(read(QStringLiteral("brief.rtf"))));

    type(QStringLiteral(" mehr"));
    form.FileSave();
    EXPECT_EQ(scripted.fileDialogs.size(), 1);
    EXPECT_TRUE(scripted.messages.isEmpty());
    QTextDocument reread;
    RtfReader().read(read(QStringLiteral("brief.rtf")), &reread);
    EXPECT_EQ(reread.toPlainText(), form.Editor()->toPlainText());
    QDir folder(dir.path());
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{QStringLiteral("brief.rtf")})
        << "no temporary file is left behind";
}

TEST_F(RtfFormTest, SaveAsAsksBeforeOverwritingAndWritesRtfWhateverTheExtension)
{
    write(QStringLiteral("alt.txt"), "alter Inhalt");
    type(QStringLiteral("neu"));
    const QString target = path(QStringLiteral("alt.txt"));
    for (const Interaction::Button answer : {Interaction::No, Interaction::Cancel}) {
        scripted.fileAnswers.enqueue(target);
        scripted.buttonAnswers.enqueue(answer);
        form.FileSaveAs();
        EXPECT_EQ(scripted.lastText(), QStringLiteral("Ueberschreiben ") + target);
        EXPECT_EQ(read(QStringLiteral("alt.txt")), QByteArray("alter Inhalt"));
        EXPECT_EQ(form.FileName(), QStringLiteral("Unbenannt"));
    }
    scripted.fileAnswers.enqueue(target);
    scripted.buttonAnswers.enqueue(Interaction::Yes);
    form.FileSaveAs();
    EXPECT_TRUE(RtfReader::isRtf(read(QStringLiteral("alt.txt"))));
    EXPECT_EQ(form.FileName(), target);
}

TEST_F(RtfFormTest, FailedWriteKeepsNameAndModifiedFlag)
{
    type(QStringLiteral("Text"));
    QFile blocker(path(QStringLiteral("kein-ordner")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    scripted.fileAnswers.enqueue(path(QStringLiteral("kein-ordner/brief.rtf")));
    form.FileSaveAs();
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages[0].type, Interaction::DialogType::Error);
    EXPECT_EQ(form.FileName(), QStringLiteral("Unbenannt"));
    EXPECT_EQ(form.statusPanel(1), QStringLiteral("geändert"));
}

// "Yes" to "Speichern ...?" on an untitled document leads to the name
// dialog; cancelling it must not go on and lose the text.
TEST_F(RtfFormTest, CancelledSaveDuringAQuestionKeepsTheDocument)
{
    type(QStringLiteral("wichtig"));
    write(QStringLiteral("anderes.txt"), "anderes");
    scripted.buttonAnswers.enqueue(Interaction::Yes);
    form.FilesDropped({path(QStringLiteral("anderes.txt"))});
    EXPECT_EQ(scripted.fileDialogs.size(), 1);
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("wichtig"));
    EXPECT_EQ(form.FileName(), QStringLiteral("Unbenannt"));

    scripted.buttonAnswers.enqueue(Interaction::Yes);
    scripted.fileAnswers.enqueue(path(QStringLiteral("wichtig.rtf")));
    form.FilesDropped({path(QStringLiteral("anderes.txt"))});
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("anderes"));
    QTextDocument saved;
    RtfReader().read(read(QStringLiteral("wichtig.rtf")), &saved);
    EXPECT_EQ(saved.toPlainText(), QStringLiteral("wichtig"));
}

TEST_F(RtfFormTest, ClosingAsksAndCancelKeepsTheWindowOpen)
{
    type(QStringLiteral("offen"));
    scripted.buttonAnswers.enqueue(Interaction::Cancel);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    scripted.buttonAnswers.enqueue(Interaction::No);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(scripted.messages.size(), 2);
}

TEST(RtfFormBars, EveryFormattingControlShowsAtTheStartSize)
{
    ScriptedInteraction scripted;
    TRtfForm fresh;
    fresh.show();
    QCoreApplication::processEvents();
    QToolBar *bar = fresh.formatBar();
    const QList<QAction *> actions = bar->actions();
    for (QAction *formatting : {fresh.btBold(), fresh.btItalic(), fresh.btUnder(), fresh.LeftAlign(),
                                fresh.CenterAlign(), fresh.RightAlign(), fresh.BulletsButton()})
        EXPECT_TRUE(actions.contains(formatting)) << formatting->text().toStdString();
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        QWidget *control = bar->widgetForAction(action);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible()) << action->text().toStdString();
        EXPECT_TRUE(bar->rect().contains(control->geometry())) << action->text().toStdString();
    }
    const auto *overflow = bar->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!overflow || !overflow->isVisible());
    for (const char *name : {"FontName", "FontSize"}) {
        const QWidget *control = bar->findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_TRUE(control && control->isVisible()) << name;
    }
}

TEST_F(RtfFormTest, UndoFollowsTheEditorsHistory)
{
    EXPECT_FALSE(form.actUndo()->isEnabled());
    QTest::keyClicks(form.Editor(), QStringLiteral("Hallo"));
    EXPECT_TRUE(form.actUndo()->isEnabled());
    form.actUndo()->trigger();
    EXPECT_TRUE(form.Editor()->toPlainText().isEmpty());
    EXPECT_FALSE(form.actUndo()->isEnabled());

    QTest::keyClicks(form.Editor(), QStringLiteral("Neu"));
    form.FileNew();
    EXPECT_FALSE(form.actUndo()->isEnabled());
    QTest::keyClicks(form.Editor(), QStringLiteral("x"));
    EXPECT_TRUE(form.actUndo()->isEnabled());
}

TEST_F(RtfFormTest, PressingTheAlignmentThatIsDownAlignsTheWholeSelection)
{
    type(QStringLiteral("links\nmitte"));
    select(7, 7);
    form.CenterAlign()->trigger();
    select(form.Editor()->toPlainText().size(), 0);
    ASSERT_TRUE(form.LeftAlign()->isChecked());
    form.LeftAlign()->trigger();
    for (QTextBlock block = form.Editor()->document()->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft)
            << block.text().toStdString();
}

// A "/n" of a path ("/notiz.rtf") is no line break.
TEST_F(RtfFormTest, QuestionsShowTheFileNameAsItIs)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("RTF Editor")));
    const QString file = path(QStringLiteral("RTF Editor/notiz.rtf"));
    write(QStringLiteral("RTF Editor/notiz.rtf"), "{\\rtf1 alt}");
    form.PerformFileOpen(file);
    type(QStringLiteral("neu"));
    scripted.buttonAnswers.enqueue(Interaction::Cancel);
    EXPECT_FALSE(form.close());
    EXPECT_EQ(scripted.lastText(), QStringLiteral("Speichern %1?").arg(file));

    scripted.fileAnswers.enqueue(file);
    scripted.buttonAnswers.enqueue(Interaction::No);
    form.FileSaveAs();
    EXPECT_EQ(scripted.lastText(), QStringLiteral("Ueberschreiben %1").arg(file));
}

TEST_F(RtfFormTest, ExecEditsTheGivenFileAndAsksToSaveAtTheEnd)
{
    write(QStringLiteral("memo.rtf"), "{\\rtf1 Vorher}");
    form.hide();
    QTimer::singleShot(0, &form, [this] {
        EXPECT_TRUE(form.isAutoFile());
        EXPECT_FALSE(form.mnNew()->isVisible());
        EXPECT_FALSE(form.tbSave()->isVisible());
        QTextCursor cursor = form.Editor()->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral(" nachher"));
        form.close(); // closes without asking: exec asks itself
    });
    scripted.buttonAnswers.enqueue(Interaction::Yes);
    form.exec(path(QStringLiteral("memo.rtf")));
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages[0].text, QStringLiteral("Änderung speichern?"));
    QTextDocument saved;
    RtfReader().read(read(QStringLiteral("memo.rtf")), &saved);
    EXPECT_EQ(saved.toPlainText(), QStringLiteral("Vorher nachher"));
    EXPECT_FALSE(form.isAutoFile());
    EXPECT_TRUE(form.mnNew()->isVisible());
    EXPECT_TRUE(form.tbSave()->isVisible());
}

TEST_F(RtfFormTest, PrintAsksForAPrinterAndStopsOnCancel)
{
    type(QStringLiteral("Druck"));
    form.FilePrint();
    EXPECT_EQ(scripted.printDialogs, 1);
    EXPECT_TRUE(scripted.messages.isEmpty());
}

TEST_F(RtfFormTest, ShowingAgainKeepsUnsavedChanges)
{
    type(QStringLiteral("ungesichert"));
    form.hide();
    form.show();
    EXPECT_EQ(form.statusPanel(1), QStringLiteral("geändert"));
}

TEST_F(RtfFormTest, FindAndReplaceReportMissingText)
{
    type(QStringLiteral("eins zwei"));
    QTextCursor start = form.Editor()->textCursor();
    start.setPosition(0);
    form.Editor()->setTextCursor(start);
    SearchOptions options;
    options.text = QStringLiteral("zwei");
    form.SearchText(options);
    EXPECT_EQ(form.Editor()->textCursor().selectedText(), QStringLiteral("zwei"));
    form.SearchText(options);
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages[0].text, QStringLiteral("Text nicht gefunden: \"zwei\""));

    options.text = QStringLiteral("ei");
    form.ReplaceAllText(options, QStringLiteral("EI"));
    EXPECT_EQ(form.Editor()->toPlainText(), QStringLiteral("EIns zwEI"));
    form.ReplaceAllText(options, QStringLiteral("EI"));
    EXPECT_EQ(scripted.messages.size(), 1) << "case-insensitive: the EIs match again";
    options.matchCase = true;
    form.ReplaceAllText(options, QStringLiteral("x"));
    EXPECT_EQ(scripted.messages.size(), 2);

    form.SearchReplace();
    EXPECT_TRUE(form.replaceDialog()->isVisible());
}

// Formats switched off in the tool bar stay off in the saved file.
TEST_F(RtfFormTest, TypedFormatsEndWhereTheUserSwitchedThemOff)
{
    const struct {
        QAction *(TRtfForm::*button)() const;
        bool (*isOn)(const QTextCharFormat &);
    } cases[] = {
        {&TRtfForm::btBold, [](const QTextCharFormat &f) { return f.fontWeight() > QFont::Medium; }},
        {&TRtfForm::btItalic, [](const QTextCharFormat &f) { return f.fontItalic(); }},
        {&TRtfForm::btUnder, [](const QTextCharFormat &f) { return f.fontUnderline(); }},
    };
    for (const auto &c : cases) {
        form.FileNew();
        QAction *button = (form.*c.button)();
        button->trigger();
        QTest::keyClicks(form.Editor(), QStringLiteral("Titel"));
        QTest::keyClick(form.Editor(), Qt::Key_Return);
        button->trigger();
        QTest::keyClicks(form.Editor(), QStringLiteral("zweite Zeile"));
        const QString file = path(button->text() + QStringLiteral(".rtf"));
        scripted.fileAnswers.enqueue(file);
        form.FileSaveAs();

        form.FileNew();
        form.PerformFileOpen(file);
        const QTextBlock title = form.Editor()->document()->begin();
        const QTextBlock second = title.next();
        ASSERT_EQ(second.text(), QStringLiteral("zweite Zeile")) << qPrintable(button->text());
        EXPECT_TRUE(c.isOn(title.begin().fragment().charFormat())) << qPrintable(button->text());
        for (auto it = second.begin(); !it.atEnd(); ++it)
            EXPECT_FALSE(c.isOn(it.fragment().charFormat())) << qPrintable(button->text());
    }
}

TEST_F(RtfFormTest, OpeningPutsTheCaretAtTheTopWhereTheViewIs)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 300; ++i)
        rtf += "Zeile " + QByteArray::number(i) + "\\par ";
    write(QStringLiteral("lang.rtf"), rtf + "Ende}");
    form.PerformFileOpen(path(QStringLiteral("lang.rtf")));
    EXPECT_EQ(form.Editor()->textCursor().position(), 0);
    EXPECT_EQ(form.Editor()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(form.statusPanel(0), QStringLiteral("Z:   1   K:   1"));
    QTest::keyClicks(form.Editor(), QStringLiteral("X"));
    EXPECT_EQ(form.Editor()->document()->begin().text(), QStringLiteral("XZeile 0"));
    EXPECT_EQ(form.Editor()->verticalScrollBar()->value(), 0);
}

TEST_F(RtfFormTest, NewForgetsThePreviousDocumentsFormatAndPage)
{
    write(QStringLiteral("gross.rtf"),
          "{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\paperw11906\\paperh16838\\f0\\fs40\\b\\i gro\\'df}");
    form.PerformFileOpen(path(QStringLiteral("gross.rtf")));
    ASSERT_EQ(form.FontSize()->text(), QStringLiteral("20"));
    ASSERT_TRUE(form.btBold()->isChecked());
    PageSetup page;
    ASSERT_TRUE(PageSetup::of(*form.Editor()->document(), &page));

    form.FileNew();
    EXPECT_EQ(form.FontSize()->text(), QStringLiteral("10"));
    EXPECT_EQ(form.FontName()->currentText(), QStringLiteral("Arial"));
    EXPECT_FALSE(form.btBold()->isChecked());
    EXPECT_FALSE(form.btItalic()->isChecked());
    EXPECT_FALSE(PageSetup::of(*form.Editor()->document(), &page));
    QTest::keyClicks(form.Editor(), QStringLiteral("neu"));
    EXPECT_FALSE(boldAt(0));
}

TEST_F(RtfFormTest, PrintsOnTheDocumentsPage)
{
    write(QStringLiteral("a4.rtf"),
          "{\\rtf1\\paperw11906\\paperh16838\\margl1701\\margr1134\\margt1417\\margb1134 Seite\\par}");
    form.PerformFileOpen(path(QStringLiteral("a4.rtf")));
    QPageLayout shown;
    scripted.printerAnswer = [&](QPrinter &printer) {
        shown = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path(QStringLiteral("druck.pdf")));
        return true;
    };
    form.FilePrint();
    EXPECT_EQ(shown.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(shown.orientation(), QPageLayout::Portrait);
    const QMarginsF margins = shown.margins(QPageLayout::Point);
    EXPECT_NEAR(margins.left(), 85.05, 0.01);
    EXPECT_NEAR(margins.right(), 56.7, 0.01);
    EXPECT_NEAR(margins.top(), 70.85, 0.01);
    const QByteArray pdf = read(QStringLiteral("druck.pdf"));
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595")) << pdf.left(600).constData();
}

TEST_F(RtfFormTest, TablesShowAndEditAsCells)
{
    write(QStringLiteral("tabelle.rtf"),
          "{\\rtf1\\trowd\\clbrdrb\\brdrs\\brdrw15\\cellx2000\\cellx4000"
          "\\pard\\intbl Name\\cell Ort\\cell\\row\\pard danach\\par}");
    form.PerformFileOpen(path(QStringLiteral("tabelle.rtf")));
    const QList<QTextFrame *> frames = form.Editor()->document()->rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    auto *table = qobject_cast<QTextTable *>(frames.first());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 1);
    EXPECT_EQ(table->columns(), 2);
    form.Editor()->setTextCursor(table->cellAt(0, 1).lastCursorPosition());
    QTest::keyClicks(form.Editor(), QStringLiteral(" Bonn"));
    form.FileSave();

    QTextDocument saved;
    RtfReader().read(read(QStringLiteral("tabelle.rtf")), &saved);
    const QList<QTextFrame *> savedFrames = saved.rootFrame()->childFrames();
    ASSERT_EQ(savedFrames.size(), 1);
    auto *savedTable = qobject_cast<QTextTable *>(savedFrames.first());
    ASSERT_NE(savedTable, nullptr);
    QTextCursor cell = savedTable->cellAt(0, 1).firstCursorPosition();
    cell.setPosition(savedTable->cellAt(0, 1).lastPosition(), QTextCursor::KeepAnchor);
    EXPECT_EQ(cell.selectedText(), QStringLiteral("Ort Bonn"));
    EXPECT_DOUBLE_EQ(savedTable->cellAt(0, 0).format().toTableCellFormat().bottomBorder(), 1.0);
}

} // namespace
