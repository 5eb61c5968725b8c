#include "backends.h"
#include "scriptedinteraction.h"
#include "openedfiles.h"
#include "toolrunner.h"

#include "database_ui/navigator/tdbnavi.h"
#include "database_ui/tool/dbtool.h"
#include "database_ui/tool/dbtoolform.h"
#include "database_ui/tool/dokpage.h"
#include "database_ui/tool/pagefiles.h"
#include "database_ui/tool/selfieldpage.h"
#include "database_ui/tool/selfieldspage.h"

#include "database/dataset/memtable.h"
#include "foundation/textfile.h"
#include "foundation/widgets/singleform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Name, City, Plz in memory, Name required.
std::unique_ptr<MemTable> addressTable()
{
    auto table = std::make_unique<MemTable>();
    table->addFieldDef(u"Name"_s, FieldType::String, 30, true);
    table->addFieldDef(u"City"_s, FieldType::String, 30);
    table->addFieldDef(u"Plz"_s, FieldType::String, 10);
    table->createDataSet();
    return table;
}

class Transfer : public ::testing::Test
{
protected:
    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
    TdbTool m_tool;
};

} // namespace

TEST_F(Transfer, FieldChoiceOrdersAndChecks)
{
    WhenShown(m_tool, [&] {
        SelFieldPage *page = m_tool.tabSelField;
        EXPECT_EQ(items(page->ListField), (QStringList{u"Name"_s, u"City"_s, u"Plz"_s}));
        page->ListField->setCurrentRow(2);
        click(page->ToolButton20);
        page->ListField->setCurrentRow(0);
        click(page->ToolButton20);
        EXPECT_EQ(items(page->ListField), (QStringList{u"Name"_s, u"Plz"_s, u"City"_s}));
        page->ListField->item(0)->setCheckState(Qt::Unchecked);
        click(page->btOk);
    });
    QString chosen = u"vorher"_s;
    EXPECT_TRUE(m_tool.selField(u"Name,City,Plz,"_s, chosen));
    EXPECT_EQ(chosen, u"Plz,City"_s);

    WhenShown(m_tool, [&] {
        click(m_tool.tabSelField->btSelNon);
        click(m_tool.tabSelField->btOk);
    });
    EXPECT_TRUE(m_tool.selField(u"Name,City,Plz"_s, chosen));
    EXPECT_EQ(chosen, QString()) << "nothing checked is a choice too";

    WhenShown(m_tool, [&] { click(m_tool.tabSelField->btCancel); });
    chosen = u"bleibt"_s;
    EXPECT_FALSE(m_tool.selField(u"Name"_s, chosen));
    EXPECT_EQ(chosen, u"bleibt"_s);
}

TEST_F(Transfer, MappingPairsEqualNamesAndByHand)
{
    const auto table = addressTable();
    WhenShown(m_tool, [&] {
        SelFieldsPage *page = m_tool.tabSelFields;
        EXPECT_EQ(items(page->ListX), (QStringList{u"Name->Name"_s, u"Plz->Plz"_s}));
        EXPECT_EQ(items(page->List1), QStringList{u"Ort"_s});
        EXPECT_EQ(items(page->List2), QStringList{u"City"_s});
        click(page->btOk);
    });
    EXPECT_TRUE(m_tool.selFields(u"Name;Ort;Plz"_s, table.get(), QString()));
    EXPECT_EQ(m_tool.Fields, u"Name->Name;;Plz->Plz"_s);

    WhenShown(m_tool, [&] {
        SelFieldsPage *page = m_tool.tabSelFields;
        page->List1->setCurrentRow(0);
        page->List2->setCurrentRow(0);
        click(page->btListCon);
        EXPECT_EQ(items(page->ListX), (QStringList{u"Name->Name"_s, u"Ort->City"_s, u"Plz->Plz"_s}));
        page->ListX->setCurrentRow(0);
        click(page->btListDisCon);
        EXPECT_EQ(items(page->List1), QStringList{u"Name"_s});
        click(page->btOk);
    });
    EXPECT_TRUE(m_tool.selFields(u"Name;Ort;Plz"_s, table.get(), QString()));
    EXPECT_EQ(m_tool.Fields, u";Ort->City;Plz->Plz"_s);

    WhenShown(m_tool, [&] {
        click(m_tool.tabSelFields->btListxAuto);
        EXPECT_EQ(items(m_tool.tabSelFields->ListX), (QStringList{u"Name->Name"_s, u"Plz->Plz"_s}));
        click(m_tool.tabSelFields->btCancel);
    });
    EXPECT_FALSE(m_tool.selFields(u"Name;Ort;Plz"_s, table.get(), QString()));
}

TEST_F(Transfer, QuotedHeaderNamesAreMappedWithoutTheirQuotes)
{
    const auto table = addressTable();
    WhenShown(m_tool, [&] {
        EXPECT_EQ(items(m_tool.tabSelFields->ListX), (QStringList{u"Name->Name"_s, u"Plz->Plz"_s}));
        click(m_tool.tabSelFields->btCancel);
    });
    EXPECT_FALSE(m_tool.selFields(u"\"Name\";\"Ort\";\"Plz\""_s, table.get(), QString()));
}

TEST_F(Transfer, ExportWithoutExtensionTakesTheChosenFilters)
{
    const auto table = addressTable();
    table->append();
    table->fieldByName(u"Name"_s)->setValue(u"Müller"_s);
    table->fieldByName(u"City"_s)->setValue(u"Zürich"_s);
    table->post();
    WhenShown(m_tool, [&] { click(m_tool.tabSelField->btOk); });
    m_ui.filterAnswers.enqueue(u"Datei (csv) (*.csv)"_s);
    m_ui.fileAnswers.enqueue(m_dir.filePath(u"adressen"_s));
    EXPECT_EQ(m_tool.DBExport(table.get(), u"Name,City"_s), 1);
    EXPECT_EQ(ReadTextFile(m_dir.filePath(u"adressen.csv"_s)), u"Name;City\r\nMüller;Zürich\r\n"_s);
    EXPECT_EQ(m_ui.lastText(), u"1 exportiert -> "_s + m_dir.filePath(u"adressen.csv"_s));

    // Cancelling the file dialog exports nothing.
    WhenShown(m_tool, [&] { click(m_tool.tabSelField->btOk); });
    EXPECT_EQ(m_tool.DBExport(table.get(), QString()), 0);
}

TEST_F(Transfer, ImportMapsTheHeaderAndShowsTheRejectedLines)
{
    const auto table = addressTable();
    const QString file = m_dir.filePath(u"in.csv"_s);
    WriteTextFile(file, u"Name;Ort;Plz\r\nKeller;Chur;7000\r\n;Olten;4600\r\nRoth;Thun;3600\r\n"_s);
    QStringList shownErrors;
    WhenShown(m_tool, [&] {
        SelFieldsPage *page = m_tool.tabSelFields;
        page->List1->setCurrentRow(0);
        page->List2->setCurrentRow(0);
        click(page->btListCon);
        click(page->btOk);
        // The error list follows in the document page.
        WhenShown(m_tool, [&] {
            shownErrors = m_tool.tabDok->lines();
            click(m_tool.tabDok->btCancel);
        });
    });
    m_ui.fileAnswers.enqueue(file);
    EXPECT_EQ(m_tool.DBImport(table.get(), QString()), 2);
    EXPECT_EQ(names(*table), (QStringList{u"Keller"_s, u"Roth"_s}));
    table->first();
    EXPECT_EQ(table->fieldByName(u"City"_s)->displayText(), u"Chur"_s);
    ASSERT_EQ(shownErrors.size(), 2);
    EXPECT_EQ(shownErrors.at(1), u";Olten;4600"_s);
}

// Each line of a file that another program appended to keeps its own
// characters: one in UTF-8, one in Windows-1252.
TEST_F(Transfer, ImportReadsEachLineInTheEncodingItWasWrittenIn)
{
    const auto table = addressTable();
    const QString file = m_dir.filePath(u"gemischt.csv"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Name;Ort\r\nM\xc3\xbcller;Z\xc3\xbcrich\r\nM\xf6ller;K\xf6ln\r\n");
    out.close();
    WhenShown(m_tool, [&] { click(m_tool.tabSelFields->btOk); });
    m_ui.fileAnswers.enqueue(file);
    EXPECT_EQ(m_tool.DBImport(table.get(), QString()), 2);
    EXPECT_EQ(names(*table), (QStringList{u"Müller"_s, u"Möller"_s}));
}

TEST_F(Transfer, ImportWhoseHeaderMapsNothingIsRefused)
{
    const auto table = addressTable();
    const QString file = m_dir.filePath(u"fremd.txt"_s);
    WriteTextFile(file, u"A;B\r\n1;2\r\n"_s);
    WhenShown(m_tool, [&] { click(m_tool.tabSelFields->btOk); });
    m_ui.fileAnswers.enqueue(file);
    EXPECT_EQ(m_tool.DBImport(table.get(), QString()), 0);
    EXPECT_EQ(table->recordCount(), 0);
    EXPECT_EQ(m_ui.messages.last().type, Interaction::DialogType::Error);
}

TEST_F(Transfer, SpreadsheetExportOpensTheWorkbook)
{
    const auto table = addressTable();
    for (const QString &name : {u"Keller"_s, u"Roth"_s, u"Amrein"_s}) {
        table->append();
        table->fieldByName(u"Name"_s)->setValue(name);
        table->post();
    }
    table->setRecNo(2);
    OpenedFiles opened;
    m_tool.ExportToExcel(table.get(), QString());
    ASSERT_EQ(opened.files, QStringList{m_tool.FileName});
    EXPECT_TRUE(m_tool.FileName.endsWith(u".xlsx"_s));
    QFile workbook(m_tool.FileName);
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    EXPECT_TRUE(workbook.read(2) == "PK") << "a zip container";
    workbook.close();
    QFile::remove(m_tool.FileName);
    EXPECT_EQ(table->recNo(), 2) << "back on the record it was on";
    EXPECT_FALSE(table->controlsDisabled());
}


// Played as the user: the navigator's "Export Excel" over a memo longer than
// a cell holds. The refusal is said, no workbook is left or opened, and the
// navigator goes on.
TEST_F(Transfer, SpreadsheetExportOfATooLongTextIsSaidFromTheNavigator)
{
    const QByteArray temporaryFolder = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    MemTable table;
    table.addFieldDef(u"Name"_s, FieldType::String, 30);
    table.addFieldDef(u"Note"_s, FieldType::Memo);
    table.createDataSet();
    for (const QString &note : {u"kurz"_s, QString(40000, u'x'), u"auch kurz"_s}) {
        table.append();
        table.fieldByName(u"Name"_s)->setValue(u"Keller"_s);
        table.fieldByName(u"Note"_s)->setValue(note);
        table.post();
    }
    table.first();
    DbToolForm tools;
    setToolForm(&tools);
    TDBNavi navigator;
    navigator.exec(&table);
    navigator.show();
    OpenedFiles opened;
    TdbTool &tool = *SingleForm<TdbTool>::instance();
    WhenShown(tool, [&] { click(tool.tabSelField->btOk); });
    navigator.toolMenu()->findChild<QAction *>(u"mnExcel"_s)->trigger();

    ASSERT_FALSE(m_ui.messages.isEmpty());
    EXPECT_EQ(m_ui.messages.last().type, Interaction::DialogType::Error);
    EXPECT_TRUE(m_ui.lastText().contains(u"32.767"_s)) << m_ui.lastText().toStdString();
    EXPECT_TRUE(opened.files.isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty()) << "no workbook left behind";
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_FALSE(table.controlsDisabled());
    click(navigator.findChild<QToolButton *>(u"btNext"_s));
    EXPECT_EQ(table.recNo(), 2);

    setToolForm(nullptr);
    SingleForm<TdbTool>::destroy();
    if (temporaryFolder.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temporaryFolder);
}

// The import dialog's file is split at every line end as the expression
// CR LF | LF | CR splits it, empty lines and a last empty one included.
TEST(TextLines, SplitAsTheLineEndExpressionSplits)
{
    const QString texts[] = {u""_s, u"a"_s, u"a\r\nb"_s, u"a\nb\rc\r\n"_s, u"\r\r\n\n\r"_s,
                             u"x\n\r\ny\r"_s, u"ä;ö\r\n\r\nü"_s};
    static const QRegularExpression lineEnd(u"\r\n|\n|\r"_s);
    for (const QString &text : texts)
        EXPECT_EQ(TextLines(text), text.split(lineEnd)) << text.toStdString();
}
