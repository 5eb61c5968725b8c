#include "testtables.h"

#include "backends.h"
#include "scriptedinteraction.h"
#include "scriptedtool.h"

#include "database/dataset/field.h"
#include "database/engines/databaseerror.h"
#include "database_ui/navigator/tdbnavi.h"
#include "database_ui/recedit/tdbrecedit.h"
#include "database_ui/widgets/tdbcheckbox.h"
#include "database_ui/widgets/tdbdateedit.h"
#include "database_ui/widgets/tdbedit.h"
#include "database_ui/widgets/tdbmemo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

QStringList labels(const TdbRecEdit &editor)
{
    QStringList texts;
    for (const QLabel *label : editor.ScrollBox->widget()->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

TDBEdit *editOf(const TdbRecEdit &editor, int row)
{
    return qobject_cast<TDBEdit *>(editor.editors().value(row));
}

} // namespace

TEST(RecEditTest, OneRowPerFieldAndNoneForBinaries)
{
    ScriptedInteraction answers;
    const std::unique_ptr<MemTable> table = controlTable();
    TdbRecEdit editor;
    editor.CreaDs(table.get(), QStringLiteral("Name,Active,Note,Picture"), QString());
    const QList<QWidget *> rows = editor.editors();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(labels(editor), (QStringList{QStringLiteral("Name"), QStringLiteral("Active"), QStringLiteral("Note")}));
    EXPECT_TRUE(qobject_cast<TDBEdit *>(rows.at(0)));
    EXPECT_TRUE(qobject_cast<TDBCheckBox *>(rows.at(1)));
    auto *memo = qobject_cast<TDBMemo *>(rows.at(2));
    ASSERT_TRUE(memo);
    EXPECT_EQ(rows.at(0)->geometry(), QRect(120, 10, 200, 21));
    EXPECT_EQ(rows.at(1)->y(), 31);
    EXPECT_EQ(memo->geometry(), QRect(120, 52, 200, 63));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("erste Zeile\nzweite"));
    EXPECT_EQ(editor.ScrollBox->widget()->height(), 52 + 63 + 10);
    EXPECT_EQ(editOf(editor, 0)->text(), QStringLiteral("Müller"));

    // Every field, each in its kind of box; dates that hold no time in date boxes.
    editor.CreaDs(table.get(), QString(), QString());
    EXPECT_EQ(editor.editors().size(), 8);
    EXPECT_TRUE(qobject_cast<TDBDateEdit *>(editor.editors().value(4)));
    EXPECT_EQ(labels(editor).value(4), QStringLiteral("Born"));
}

TEST(RecEditTest, ADateWithATimeIsEditedAsTextAndKeepsItsTime)
{
    ScriptedInteraction answers;
    MemTable table;
    table.addFieldDef({QStringLiteral("Stamp"), FieldType::DateTime});
    table.addFieldDef({QStringLiteral("Data"), FieldType::Blob});
    table.createDataSet();
    const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 30, 15));
    table.addRecord({stamp, QByteArray("\x01\x02")}, true);
    table.first();
    TdbRecEdit editor;
    editor.CreaDs(&table, QString(), QString());
    ASSERT_EQ(editor.editors().size(), 1);
    TDBEdit *edit = editOf(editor, 0);
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->text().contains(QStringLiteral("14:30")));
    editor.show();
    editor.btOk->click();
    EXPECT_EQ(table.fieldByName(QStringLiteral("Stamp"))->value().toDateTime(), stamp);
}

TEST(RecEditTest, ReadOnlyFieldsShowTheirValueDisabled)
{
    ScriptedInteraction answers;
    const std::unique_ptr<MemTable> table = controlTable();
    TdbRecEdit editor;
    editor.CreaDs(table.get(), QStringLiteral("Name,Flag"), QStringLiteral("Name"));
    EXPECT_FALSE(editOf(editor, 0)->isEnabled());
    EXPECT_EQ(editOf(editor, 0)->text(), QStringLiteral("Müller"));
    EXPECT_TRUE(editOf(editor, 1)->isEnabled());
}

TEST(RecEditTest, AClosedDatasetGivesNoRows)
{
    ScriptedInteraction answers;
    const std::unique_ptr<MemTable> table = controlTable();
    table->close();
    TdbRecEdit editor;
    editor.CreaDs(table.get(), QString(), QString());
    EXPECT_TRUE(editor.editors().isEmpty());
    EXPECT_TRUE(labels(editor).isEmpty());
}

TEST(RecEditTest, OkPostsAndClosesAsFormCloseSays)
{
    struct Case
    {
        const char *formClose;
        bool docked;
        bool closes;
    };
    const QList<Case> cases = {
        {"a", false, true}, {"a", true, false}, {"c", false, true}, {"c", true, true},
        {"n", false, false}, {"", false, false}, {"C", false, false},
    };
    for (const Case &c : cases) {
        ScriptedInteraction answers;
        const std::unique_ptr<MemTable> table = controlTable();
        QWidget dock;
        TdbRecEdit editor(c.docked ? &dock : nullptr);
        if (c.docked)
            editor.setWindowFlags(Qt::Widget);
        editor.FormClose = QString::fromLatin1(c.formClose);
        editor.CreaDs(table.get(), QStringLiteral("Name"), QString());
        c.docked ? dock.show() : editor.show();
        editor.show();
        QTest::keyClicks(editOf(editor, 0), QStringLiteral("x"));
        ASSERT_EQ(table->state(), DataSet::State::Edit) << c.formClose;
        editor.btOk->click();
        EXPECT_EQ(table->state(), DataSet::State::Browse) << c.formClose;
        EXPECT_EQ(table->fieldByName(QStringLiteral("Name"))->displayText(), QStringLiteral("Müllerx")) << c.formClose;
        EXPECT_EQ(editor.isVisible(), !c.closes) << c.formClose << c.docked;
    }
}

TEST(RecEditTest, CancelAndEscapeDropTheEditAndAFailedPostKeepsTheFormOpen)
{
    ScriptedInteraction answers;
    const std::unique_ptr<MemTable> table = controlTable();
    TdbRecEdit editor;
    editor.CreaDs(table.get(), QStringLiteral("Name"), QString());
    editor.show();
    QTest::keyClicks(editOf(editor, 0), QStringLiteral("x"));
    QTest::keyClick(editOf(editor, 0), Qt::Key_Escape);
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_EQ(table->fieldByName(QStringLiteral("Name"))->displayText(), QStringLiteral("Müller"));
    EXPECT_FALSE(editor.isVisible());

    table->setBeforePost([](DataSet &) { throw DatabaseError(QStringLiteral("Name fehlt")); });
    editor.show();
    QTest::keyClicks(editOf(editor, 0), QStringLiteral("y"));
    editor.btOk->click();
    EXPECT_EQ(answers.lastText(), QStringLiteral("Name fehlt"));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(table->state(), DataSet::State::Edit);
}

TEST(RecEditTest, TheWheelScrollsTheRowsUnlessAMemoHasTheFocus)
{
    ScriptedInteraction answers;
    const std::unique_ptr<MemTable> table = controlTable();
    TdbRecEdit editor;
    editor.resize(360, 120);
    editor.CreaDs(table.get(), QStringLiteral("*,Note,Note,Note"), QString());
    editor.show();
    QScrollBar *bar = editor.ScrollBox->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    auto wheel = [&](QWidget *target, int delta) {
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    QWidget *date = editor.editors().value(4);
    const QVariant born = table->fieldByName(QStringLiteral("Born"))->value();
    wheel(date, -120);
    EXPECT_EQ(bar->value(), bar->singleStep());
    EXPECT_EQ(table->fieldByName(QStringLiteral("Born"))->value(), born);
    wheel(editor.ScrollBox->viewport(), 120);
    EXPECT_EQ(bar->value(), 0);
    // Four quarter notches of a fine wheel make one.
    for (int i = 0; i < 3; ++i)
        wheel(editor.ScrollBox->viewport(), -30);
    EXPECT_EQ(bar->value(), 0);
    wheel(editor.ScrollBox->viewport(), -30);
    EXPECT_EQ(bar->value(), bar->singleStep());
    wheel(editor.ScrollBox->viewport(), 120);

    auto *memo = qobject_cast<TDBMemo *>(editor.editors().value(7));
    ASSERT_TRUE(memo);
    QApplication::setActiveWindow(&editor);
    memo->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), memo);
    wheel(date, -120);
    EXPECT_EQ(bar->value(), 0);
}

TEST(RecEditTest, ExecBuildsForTheRunAndLeavesTheFormEmpty)
{
    ScriptedInteraction answers;
    const std::unique_ptr<MemTable> table = controlTable();
    TdbRecEdit editor;
    int shown = -1;
    answers.dialogAnswer = [&](QDialog &) {
        shown = static_cast<int>(editor.editors().size());
        return Interaction::Cancel;
    };
    editor.exec(table.get(), QStringLiteral("Name,Amount"), QString());
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(editor.editors().isEmpty());
    EXPECT_TRUE(labels(editor).isEmpty());
}

class RecEditOnEnginesTest : public ::testing::TestWithParam<QString>
{
};

TEST_P(RecEditOnEnginesTest, ARecordEditedIsPosted)
{
    ScriptedInteraction answers;
    const std::unique_ptr<Backend> backend = makeBackend(GetParam(), QStringLiteral("RecEdit"));
    const std::unique_ptr<DataSet> table = backend->create(sampleRows());
    table->setRecNo(2);
    TdbRecEdit editor;
    answers.dialogAnswer = [&](QDialog &) {
        TDBEdit *name = editOf(editor, 0);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Br"));
        // QTest types ASCII only.
        QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QStringLiteral("ü"));
        QApplication::sendEvent(name, &umlaut);
        QTest::keyClicks(name, QStringLiteral("nner"));
        QTest::keyClicks(editOf(editor, 1), QStringLiteral("Chur"));
        qobject_cast<TDBCheckBox *>(editor.editors().value(2))->click();
        editor.btOk->click();
        return Interaction::Ok;
    };
    const bool active = table->fieldByName(QStringLiteral("Active"))->value().toBool();
    editor.exec(table.get(), QStringLiteral("Name,City,Active"), QString());
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.lastText().toStdString();
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_EQ(backend->storedNames().value(1), QStringLiteral("Brünner"));
    table->refresh();
    table->setRecNo(2);
    EXPECT_EQ(table->fieldByName(QStringLiteral("City"))->displayText().right(4), QStringLiteral("Chur"));
    EXPECT_EQ(table->fieldByName(QStringLiteral("Active"))->value().toBool(), !active);
}

INSTANTIATE_TEST_SUITE_P(Engines, RecEditOnEnginesTest, ::testing::ValuesIn(engineBackendNames()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

TEST(RecEditNavigatorTest, TheToolsMenuOffersTheEditorWhereTheHostLetsWrite)
{
    ScriptedInteraction answers;
    ScriptedTool tool;
    const std::unique_ptr<MemTable> table = controlTable();
    TDBNavi navigator;
    navigator.exec(table.get());
    EXPECT_TRUE(navigator.isShown(QStringLiteral("mnRecEdit")));
    QAction *entry = navigator.toolMenu()->findChild<QAction *>(QStringLiteral("mnRecEdit"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("Datensatz bearbeiten…"));
    navigator.setFunc(QStringLiteral("r"));
    EXPECT_FALSE(navigator.isShown(QStringLiteral("mnRecEdit")));
    navigator.setFunc(QStringLiteral("r,Post"));
    EXPECT_TRUE(navigator.isShown(QStringLiteral("mnRecEdit")));

    table->setRecNo(2);
    navigator.ImportFelder = QStringLiteral("Name,Flag");
    QStringList shown;
    answers.dialogAnswer = [&](QDialog &dialog) {
        auto *editor = qobject_cast<TdbRecEdit *>(&dialog);
        for (QWidget *row : editor->editors())
            shown.append(qobject_cast<TDBEdit *>(row)->text());
        return Interaction::Cancel;
    };
    entry->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Bauer"), QStringLiteral("0")}));
}
