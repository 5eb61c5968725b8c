#include "testtables.h"

#include "backends.h"
#include "scriptedinteraction.h"

#include "database_ui/datasource/tdatasource.h"
#include "database_ui/widgets/tdbcheckbox.h"
#include "database_ui/widgets/tdbcombobox.h"
#include "database_ui/widgets/tdbdateedit.h"
#include "database_ui/widgets/tdbedit.h"
#include "database_ui/widgets/tdbimage.h"
#include "database_ui/widgets/tdbmemo.h"
#include "database_ui/widgets/tdbrichedit.h"
#include "formats/rtf/rtfreader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>

namespace {

class WidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override { source.setDataSet(table.get()); }

    template<typename Control>
    void bind(Control &control, const char *field)
    {
        control.link().setDataSource(&source);
        control.link().setFieldName(QString::fromLatin1(field));
    }

    QVariant value(const char *field) const { return table->fieldByName(QString::fromLatin1(field))->value(); }

    ScriptedInteraction answers;
    std::unique_ptr<MemTable> table = controlTable();
    TDataSource source;
};

} // namespace

TEST_F(WidgetsTest, EditFollowsTheCursorAndEditsOnTheFirstKeystroke)
{
    TDBEdit edit;
    bind(edit, "Name");
    EXPECT_EQ(edit.text(), QStringLiteral("Müller"));
    EXPECT_EQ(edit.maxLength(), 20);
    table->next();
    EXPECT_EQ(edit.text(), QStringLiteral("Bauer"));

    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_End);
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    QTest::keyClicks(&edit, QStringLiteral("le"));
    EXPECT_EQ(table->state(), DataSet::State::Edit);
    EXPECT_EQ(value("Name").toString(), QStringLiteral("Bauerle"));
    EXPECT_EQ(edit.text(), QStringLiteral("Bauerle"));
    table->post();
    table->first();
    table->next();
    EXPECT_EQ(edit.text(), QStringLiteral("Bauerle"));
    EXPECT_TRUE(answers.messages.isEmpty());
}

// A memo longer than a line edit takes by default is shown whole, and a key
// typed at its end is added to all of it.
TEST_F(WidgetsTest, AnEditShowsALongMemoWhole)
{
    const QString memo(40000, u'm');
    table->edit();
    table->fieldByName(QStringLiteral("Note"))->setValue(memo);
    table->post();
    TDBEdit edit;
    bind(edit, "Note");
    EXPECT_EQ(edit.text().size(), memo.size());
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(value("Note").toString(), memo + u'x');
}

TEST_F(WidgetsTest, NothingIsAcceptedWhereNothingMayChange)
{
    struct Case
    {
        const char *what;
        const char *field;
        std::function<void()> lock;
    };
    const QList<Case> cases = {
        {"read-only field", "Code", [] {}},
        {"read-only dataset", "Name", [this] { table->setReadOnly(true); }},
        {"controls disabled", "Name", [this] { table->disableControls(); }},
        {"auto-increment field", "Id", [] {}},
    };
    for (const Case &c : cases) {
        table = controlTable();
        source.setDataSet(table.get());
        TDBEdit edit;
        bind(edit, c.field);
        c.lock();
        const QVariant before = value(c.field);
        QTest::keyClicks(&edit, QStringLiteral("9"));
        EXPECT_EQ(table->state(), DataSet::State::Browse) << c.what;
        EXPECT_EQ(value(c.field), before) << c.what;
        EXPECT_EQ(edit.text(), table->fieldByName(QString::fromLatin1(c.field))->displayText()) << c.what;
    }
    EXPECT_TRUE(answers.messages.isEmpty());
}

TEST_F(WidgetsTest, HalfANumberIsRefusedWhenTypingEnds)
{
    TDBEdit edit;
    bind(edit, "Amount");
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("-"));
    EXPECT_EQ(table->state(), DataSet::State::Edit);
    EXPECT_TRUE(answers.messages.isEmpty());
    QTest::keyClicks(&edit, QStringLiteral("4,5"));
    EXPECT_DOUBLE_EQ(value("Amount").toDouble(), -4.5);
    // Refused, the text leaves the field as it was before the typing.
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(value("Amount").toDouble(), 12.5);
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(answers.messages.at(0).type, Interaction::DialogType::Error);
    EXPECT_EQ(edit.text(), QStringLiteral("12,5"));
}

TEST_F(WidgetsTest, APostWhileTheTextMakesNoValueIsRefused)
{
    TDBEdit edit;
    bind(edit, "Amount");
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("4,5x"));
    EXPECT_DOUBLE_EQ(value("Amount").toDouble(), 12.5);
    try {
        table->post();
        ADD_FAILURE() << "posted with the value 12,5";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("'4,5x' ist kein gültiger Wert für das Feld 'Amount'."));
    }
    EXPECT_EQ(table->state(), DataSet::State::Edit);
    EXPECT_EQ(edit.text(), QStringLiteral("4,5x"));
    // Once the text makes a value again, the record posts it.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    table->post();
    EXPECT_DOUBLE_EQ(value("Amount").toDouble(), 4.5);
    EXPECT_TRUE(answers.messages.isEmpty());
}

TEST_F(WidgetsTest, CheckBoxFollowsTheValueRules)
{
    struct Case
    {
        const char *field;
        int recNo;
        Qt::CheckState shown;
        QVariant afterClick;
    };
    const QList<Case> cases = {
        {"Active", 1, Qt::Checked, false},
        {"Active", 2, Qt::Unchecked, true},
        {"Active", 3, Qt::PartiallyChecked, true},
        {"Flag", 1, Qt::Checked, QStringLiteral("0")},
        {"Flag", 2, Qt::Unchecked, QStringLiteral("1")},
        {"Flag", 3, Qt::PartiallyChecked, QStringLiteral("1")},
    };
    for (const Case &c : cases) {
        table->cancel();
        table->setRecNo(c.recNo);
        TDBCheckBox box;
        bind(box, c.field);
        EXPECT_EQ(box.checkState(), c.shown) << c.field << c.recNo;
        box.click();
        EXPECT_EQ(value(c.field), c.afterClick) << c.field << c.recNo;
        EXPECT_EQ(box.checkState(), c.afterClick.toBool() || c.afterClick == QStringLiteral("1") ? Qt::Checked
                                                                                               : Qt::Unchecked);
    }
    TDBCheckBox words;
    bind(words, "Flag");
    words.setValueChecked(QStringLiteral("ja;j"));
    words.setValueUnchecked(QStringLiteral("nein"));
    EXPECT_EQ(words.stateOf(QStringLiteral("J")), Qt::Checked);
    EXPECT_EQ(words.stateOf(QStringLiteral("NEIN")), Qt::Unchecked);
    EXPECT_EQ(words.stateOf(QStringLiteral("1")), Qt::PartiallyChecked);
}

TEST_F(WidgetsTest, ComboBoxWithFreeTextAndWithAFixedList)
{
    TDBComboBox free;
    free.addItems({QStringLiteral("Zürich"), QStringLiteral("Bern")});
    bind(free, "Name");
    EXPECT_EQ(free.currentText(), QStringLiteral("Müller"));
    EXPECT_EQ(free.lineEdit()->maxLength(), 20);
    QTest::keyClicks(&free, QStringLiteral("s"));
    EXPECT_EQ(value("Name").toString(), QStringLiteral("Müllers"));
    EXPECT_EQ(free.count(), 2);
    table->cancel();

    TDBComboBox fixed;
    fixed.setFixedList(true);
    fixed.addItems({QStringLiteral("1"), QStringLiteral("0")});
    bind(fixed, "Flag");
    EXPECT_EQ(fixed.currentIndex(), 0);
    table->setRecNo(3);
    EXPECT_EQ(fixed.currentIndex(), -1);
    QTest::keyClick(&fixed, Qt::Key_End);
    EXPECT_EQ(value("Flag").toString(), QStringLiteral("0"));
}

TEST_F(WidgetsTest, DateBoxAllowsAnEmptyDate)
{
    TDBDateEdit box;
    bind(box, "Born");
    EXPECT_EQ(box.shownDate(), QDate(1970, 3, 5));
    table->next();
    EXPECT_FALSE(box.shownDate().isValid());
    EXPECT_EQ(box.text().trimmed(), QString());
    box.setDate(QDate(2001, 7, 1));
    EXPECT_EQ(value("Born").toDate(), QDate(2001, 7, 1));
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_TRUE(value("Born").isNull());
    EXPECT_FALSE(box.shownDate().isValid());
}

TEST_F(WidgetsTest, MemoAndRichTextBoxStoreTheirText)
{
    TDBMemo memo;
    bind(memo, "Note");
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("erste Zeile\nzweite"));
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral(" Zeile"));
    EXPECT_EQ(value("Note").toString(), QStringLiteral("erste Zeile\nzweite Zeile"));
    table->post();

    TDBRichEdit rich;
    bind(rich, "Note");
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("erste Zeile\nzweite Zeile"));
    rich.moveCursor(QTextCursor::End);
    QTest::keyClicks(&rich, QStringLiteral("!"));
    const QByteArray stored = value("Note").toString().toLatin1();
    ASSERT_TRUE(RtfReader::isRtf(stored));
    QTextDocument document;
    RtfReader().read(stored, &document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("erste Zeile\nzweite Zeile!"));
    table->post();
    table->next();
    table->prior();
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("erste Zeile\nzweite Zeile!"));
    EXPECT_EQ(table->state(), DataSet::State::Browse);
}

// Writing RTF takes its time in a long letter: the document goes out on
// the first key, then when the box is left or the record posted.
TEST_F(WidgetsTest, RichTextBoxWritesItsDocumentOnLeavingAndBeforeThePost)
{
    const auto stored = [this] {
        QTextDocument document;
        RtfReader().read(value("Note").toString().toLatin1(), &document);
        return document.toPlainText();
    };
    QWidget window;
    auto *rich = new TDBRichEdit(&window);
    auto *elsewhere = new QLineEdit(&window);
    bind(*rich, "Note");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    rich->setFocus();
    rich->moveCursor(QTextCursor::End);
    QTest::keyClicks(rich, QStringLiteral("!"));
    EXPECT_EQ(stored(), QStringLiteral("erste Zeile\nzweite!"));
    QTest::keyClicks(rich, QStringLiteral("?"));
    EXPECT_EQ(stored(), QStringLiteral("erste Zeile\nzweite!")) << "held back while typing";
    elsewhere->setFocus();
    EXPECT_EQ(stored(), QStringLiteral("erste Zeile\nzweite!?"));

    rich->setFocus();
    rich->moveCursor(QTextCursor::End);
    QTest::keyClicks(rich, QStringLiteral("#"));
    table->post();
    EXPECT_EQ(stored(), QStringLiteral("erste Zeile\nzweite!?#"));
    EXPECT_EQ(table->state(), DataSet::State::Browse);
}

TEST_F(WidgetsTest, PictureBoxShowsAPictureField)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    table->edit();
    table->fieldByName(QStringLiteral("Picture"))->setValue(png);
    table->post();

    TDBImage box;
    box.resize(80, 40);
    bind(box, "Picture");
    EXPECT_EQ(box.pixmap().size(), QSize(8, 4));
    table->next();
    EXPECT_TRUE(box.pixmap().isNull());
}

TEST(WidgetsOnSqliteTest, AnEditInABoxIsPostedToTheFile)
{
    ScriptedInteraction answers;
    const std::unique_ptr<Backend> backend = makeBackend(QStringLiteral("SQLite"), QStringLiteral("Boxes"));
    const std::unique_ptr<DataSet> table = backend->create(sampleRows());
    TDataSource source;
    source.setDataSet(table.get());
    TDBEdit edit;
    edit.link().setDataSource(&source);
    edit.link().setFieldName(QStringLiteral("Name"));
    EXPECT_EQ(edit.maxLength(), 30);
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("Meyer"));
    table->post();
    EXPECT_EQ(backend->storedNames().value(0), QStringLiteral("Meyer"));
}

// Another program stored a text longer than the field: the box shows it
// whole, takes no more, and shortening it by a character stores nothing cut.
TEST(WidgetsLongText, ABoxNeverCutsALoadedValue)
{
    ScriptedInteraction answers;
    std::unique_ptr<Backend> backend = makeBackend(QStringLiteral("SQLite"), QStringLiteral("LongText"));
    std::unique_ptr<DataSet> table = backend->create(sampleRows());
    const QString stored(45, u'a');
    ASSERT_TRUE(backend->exec(QStringLiteral("UPDATE LongText SET City = '%1'").arg(stored)));
    table->refresh();
    table->first();
    TDataSource source;
    source.setDataSet(table.get());
    TDBEdit edit;
    edit.link().setDataSource(&source);
    edit.link().setFieldName(QStringLiteral("City"));
    EXPECT_EQ(edit.text(), stored);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QStringLiteral("b"));
    EXPECT_EQ(edit.text(), stored);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(table->fieldByName(QStringLiteral("City"))->value().toString(), stored) << "nothing cut stored";
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages.at(0).text.contains(QStringLiteral("zu lang"))) << answers.messages.at(0).text.toStdString();
    EXPECT_EQ(edit.text(), stored);
    table->cancel();
}

// An amount typed wrong is said once: not again when the focus leaves the
// box, nor when the record posts.
TEST_F(WidgetsTest, AWrongAmountIsSaidOnce)
{
    QWidget window;
    auto *edit = new TDBEdit(&window);
    auto *other = new QLineEdit(&window);
    bind(*edit, "Amount");
    window.show();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Return);
    other->setFocus();
    QApplication::processEvents();
    if (table->state() != DataSet::State::Browse)
        table->post();
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(answers.messages.at(0).text, QStringLiteral("'abc' ist kein gültiger Wert für das Feld 'Amount'."));
    EXPECT_DOUBLE_EQ(value("Amount").toDouble(), 12.5);
}
