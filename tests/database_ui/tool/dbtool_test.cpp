#include "backends.h"
#include "scriptedinteraction.h"
#include "toolrunner.h"

#include "database_ui/tool/dbtool.h"
#include "foundation/widgets/singleform.h"
#include "database_ui/tool/blobpage.h"
#include "database_ui/tool/dokpage.h"
#include "database_ui/tool/fieldpage.h"
#include "database_ui/tool/filterpage.h"
#include "database_ui/tool/searchpages.h"
#include "database_ui/tool/sortpage.h"
#include "database_ui/tool/valuepages.h"

#include "database/dataset/memtable.h"
#include "database/dbmod/filterconditions.h"
#include "foundation/folders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ToolPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_backend = makeBackend(u"SQLite"_s, u"ToolPerson"_s);
        m_table = m_backend->create(sampleRows());
    }

    // The tab captions shown.
    QStringList visibleTabs() const
    {
        QStringList tabs;
        for (int i = 0; i < m_tool.PageControl->count(); ++i) {
            if (m_tool.PageControl->isTabVisible(i))
                tabs.append(m_tool.PageControl->tabText(i));
        }
        return tabs;
    }

    ScriptedInteraction m_ui;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<DataSet> m_table;
    TdbTool m_tool;
};

void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

TEST_F(ToolPages, SearchFindsOnAndReportsTheEndOfTheMatches)
{
    QStringList fieldBox;
    QString notFound;
    WhenShown(m_tool, [&] {
        SearchPage *page = m_tool.tabSearch;
        EXPECT_EQ(visibleTabs(), QStringList{u"Suchen"_s});
        for (int i = 0; i < page->eSuchFeld->count(); ++i)
            fieldBox.append(page->eSuchFeld->itemText(i));
        EXPECT_EQ(page->eSuchFeld->currentText(), u"City"_s);
        page->eSuch->setEditText(u"zürich"_s);
        click(page->btSearch);
        EXPECT_EQ(m_table->recNo(), 1);
        click(page->btSearchNext);
        EXPECT_EQ(m_table->recNo(), 4);
        EXPECT_TRUE(m_ui.messages.isEmpty());
        click(page->btSearchNext);
        notFound = m_ui.lastText();
        EXPECT_EQ(m_table->recNo(), 4) << "the dataset stays on the last match";
        click(page->btSearchPrior);
        EXPECT_EQ(m_table->recNo(), 1);
        click(page->btCancel);
    });
    m_tool.Search(m_table.get(), QString(), u"City"_s);
    // Texts, numbers, booleans and dates are all searchable.
    EXPECT_EQ(fieldBox, (QStringList{u"*"_s, u"Id"_s, u"Name"_s, u"City"_s, u"Amount"_s, u"Born"_s, u"Active"_s}));
    EXPECT_EQ(notFound, u"Nicht gefunden \"zürich\""_s);
    EXPECT_EQ(m_tool.tabSearch->eSuch->itemText(0), u"zürich"_s) << "the value went to the history";
}

// The keys typed as the dialog comes up reach its page's first control.
TEST_F(ToolPages, ThePagesFirstControlTakesTheFirstKeys)
{
    QWidget *focused = nullptr;
    QString field;
    WhenShown(m_tool, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_tool));
        focused = QApplication::focusWidget();
        QTest::keyClicks(focused, u"Na"_s);
        field = m_tool.tabSearch->eSuchFeld->currentText();
    });
    m_tool.Search(m_table.get(), QString(), u"City"_s);
    EXPECT_EQ(focused, m_tool.tabSearch->eSuchFeld);
    EXPECT_EQ(field, u"Name"_s);
}

TEST_F(ToolPages, SearchFilterCancelledLeavesTheFilter)
{
    m_table->setFilterText(u"[City] = 'Bern'"_s);
    m_table->setFiltered(true);
    WhenShown(m_tool, [&] {
        EXPECT_EQ(visibleTabs(), (QStringList{u"Suchen"_s, u"Feld filtern"_s}));
        click(m_tool.tabSearch->btCancel);
    });
    EXPECT_FALSE(m_tool.SearchFilter(m_table.get(), QString(), u"Name"_s));
    EXPECT_EQ(m_table->filterText(), u"[City] = 'Bern'"_s);
    EXPECT_TRUE(m_table->isFiltered());
}

TEST_F(ToolPages, FieldFilterSetsExtendsAndClears)
{
    WhenShown(m_tool, [&] {
        FieldFilterPage *page = m_tool.tabFieldFilter;
        EXPECT_EQ(page->eVerg->currentText(), u"="_s);
        page->eFilter->setEditText(u"zürich"_s);
        click(page->btSetFilter);
    });
    EXPECT_TRUE(m_tool.FieldFilter(m_table.get(), QString(), u"City"_s));
    EXPECT_EQ(names(*m_table), (QStringList{u"Müller"_s, u"meier"_s}));

    WhenShown(m_tool, [&] {
        FieldFilterPage *page = m_tool.tabFieldFilter;
        EXPECT_EQ(page->eFilter->itemText(0), u"zürich"_s);
        page->edFField->setEditText(u"Name"_s);
        page->eFilter->setEditText(u"meier"_s);
        click(page->btAddFilter);
    });
    EXPECT_TRUE(m_tool.FieldFilter(m_table.get(), QString(), u"City"_s));
    EXPECT_EQ(names(*m_table), QStringList{u"meier"_s});

    WhenShown(m_tool, [&] { click(m_tool.tabFieldFilter->btClearFilter); });
    EXPECT_TRUE(m_tool.FieldFilter(m_table.get(), QString(), u"City"_s));
    EXPECT_FALSE(m_table->isFiltered());
    EXPECT_EQ(m_table->recordCount(), 5);
}

TEST_F(ToolPages, FilterPreviewJoinsTheFilledRows)
{
    const QString first = MakeFilterCond(m_table.get(), u"Name"_s, u"="_s, u"Bauer"_s);
    const QString third = MakeFilterCond(m_table.get(), u"City"_s, u"="_s, u"Basel"_s);
    ASSERT_FALSE(first.isEmpty());
    QString preview;
    WhenShown(m_tool, [&] {
        FilterPage *page = m_tool.tabFilter;
        EXPECT_EQ(visibleTabs(), QStringList{u"Filtern"_s});
        page->edFeld[0]->setEditText(u"Name"_s);
        page->edWert[0]->setEditText(u"Bauer"_s);
        page->edFeld[2]->setEditText(u"City"_s);
        page->edWert[2]->setEditText(u"Basel"_s);
        preview = page->FilterStr->toPlainText();
        click(page->btSetFilter);
    });
    EXPECT_TRUE(m_tool.Filter(m_table.get(), QString(), true, QString()));
    EXPECT_EQ(preview, first + u" or \n"_s + third);
    EXPECT_EQ(names(*m_table), (QStringList{u"Bauer"_s, u"Özdemir"_s}));
    // The values went to the first box's history, row 1 on top, shared by the others.
    EXPECT_EQ(m_tool.tabFilter->edWert[0]->itemText(0), u"Bauer"_s);
    EXPECT_EQ(m_tool.tabFilter->edWert[1]->itemText(0), u"Bauer"_s);
    EXPECT_EQ(m_tool.tabFilter->edWert[2]->currentText(), u"Basel"_s);

    // The rows keep their texts for the next call; clearing leaves no filter.
    WhenShown(m_tool, [&] {
        EXPECT_EQ(m_tool.tabFilter->edFeld[0]->currentText(), u"Name"_s);
        click(m_tool.tabFilter->btClearFilter);
    });
    EXPECT_TRUE(m_tool.Filter(m_table.get(), QString(), true, QString()));
    EXPECT_FALSE(m_table->isFiltered());
    EXPECT_EQ(m_table->filterText(), QString());
}

TEST_F(ToolPages, AFilterTheDatasetRefusesRestoresTheOldOne)
{
    m_table->setFilterText(u"[City] = 'Bern'"_s);
    m_table->setFiltered(true);
    WhenShown(m_tool, [&] {
        FilterPage *page = m_tool.tabFilter;
        page->edFeld[0]->setEditText(u"Fehlt"_s);
        page->edWert[0]->setEditText(u"null"_s);
        page->edFeld[2]->setEditText(QString());
        ASSERT_FALSE(page->FilterStr->toPlainText().isEmpty());
        click(page->btSetFilter);
    });
    EXPECT_TRUE(m_tool.Filter(m_table.get(), QString(), true, QString()));
    EXPECT_EQ(m_tool.FilterOld, u"[City] = 'Bern'"_s);
    EXPECT_EQ(m_table->filterText(), u"[City] = 'Bern'"_s);
    EXPECT_TRUE(m_table->isFiltered());
    EXPECT_EQ(names(*m_table), QStringList{u"Bauer"_s});
    ASSERT_EQ(m_ui.messages.size(), 1) << "the refusal is told";
    EXPECT_EQ(m_ui.messages.at(0).type, Interaction::DialogType::Error);
}

TEST_F(ToolPages, SortJoinsTheChosenFields)
{
    struct Case
    {
        const char *name;
        int ct;
        QStringList choice;
        bool memory;
        QString order;
        int boxes;
    };
    const Case cases[] = {
        {"one box", 1, {u"City"_s, u"Name"_s, u"Born"_s}, false, u"City"_s, 1},
        {"a gap", 3, {u"Name"_s, QString(), u"City"_s}, false, u"Name,City"_s, 3},
        {"in memory", 3, {u"Name"_s, QString(), u"City"_s}, true, u"Name;City"_s, 3},
        {"two boxes", 2, {QString(), u"Amount"_s, u"City"_s}, false, u"Amount"_s, 2},
    };
    MemTable memory;
    memory.addFieldDef(u"Name"_s, FieldType::String, 20);
    memory.addFieldDef(u"City"_s, FieldType::String, 20);
    memory.createDataSet();
    for (const Case &test : cases) {
        int shown = 0;
        WhenShown(m_tool, [&] {
            for (int i = 0; i < 3; ++i) {
                m_tool.tabSort->eSort[i]->setEditText(test.choice.at(i));
                shown += m_tool.tabSort->eSort[i]->isVisible() ? 1 : 0;
            }
            click(m_tool.tabSort->btSort);
        });
        DataSet *target = test.memory ? static_cast<DataSet *>(&memory) : m_table.get();
        EXPECT_TRUE(m_tool.Sort(target, QString(), test.ct)) << test.name;
        EXPECT_EQ(m_tool.SortStr, test.order) << test.name;
        EXPECT_EQ(shown, test.boxes) << test.name;
    }
}

TEST_F(ToolPages, SetAndReplaceValuesAskFirstAndChangeTheFilteredRecords)
{
    m_table->setFilterText(u"[Active] = true"_s);
    m_table->setFiltered(true);
    bool stayed = false;
    WhenShown(m_tool, [&] {
        SetValuePage *page = m_tool.tabSetValue;
        page->eFieldSetV->setEditText(u"City"_s);
        page->eValueSetV->setEditText(u"Chur; Graubünden=GR"_s);
        m_ui.buttonAnswers.enqueue(Interaction::No);
        click(page->btOk);
        stayed = m_tool.isVisible();
        m_ui.buttonAnswers.enqueue(Interaction::Yes);
        click(page->btOk);
    });
    EXPECT_TRUE(m_tool.setValue(m_table.get(), QString()));
    EXPECT_TRUE(stayed) << "declined: the page stays open";
    ASSERT_EQ(m_ui.messages.size(), 3);
    EXPECT_EQ(m_ui.messages.at(0).text, u"Werte für alle gefilterte Datensätze setzen?"_s);
    EXPECT_EQ(m_ui.messages.at(2).text, u"3 von 3 Datensätzen geändert."_s);
    m_table->setFiltered(false);
    QStringList cities;
    for (m_table->first(); !m_table->eof(); m_table->next())
        cities.append(m_table->fieldByName(u"City"_s)->displayText());
    EXPECT_EQ(cities, (QStringList{u"Chur; Graubünden=GR"_s, u"Bern"_s, u"Chur; Graubünden=GR"_s, u"zürich"_s,
                                   u"Chur; Graubünden=GR"_s}));

    m_table->setFiltered(true);
    const auto replace = [&](bool whole, Interaction::Button answer) {
        WhenShown(m_tool, [&] {
            ChgValuePage *page = m_tool.tabChgValue;
            page->eFieldChgV->setEditText(u"City"_s);
            page->eValueChgOld->setEditText(u"Graubünden"_s);
            page->eValueChgNew->setEditText(u"GR"_s);
            (whole ? page->rbWhole : page->rbPart)->setChecked(true);
            m_ui.buttonAnswers.enqueue(answer);
            click(page->btOk);
            click(page->btCancel);
        });
        return m_tool.chgValue(m_table.get(), QString());
    };
    EXPECT_FALSE(replace(false, Interaction::No));
    EXPECT_TRUE(replace(true, Interaction::Yes)) << "no record holds the whole text";
    m_table->first();
    EXPECT_EQ(m_table->fieldByName(u"City"_s)->displayText(), u"Chur; Graubünden=GR"_s);
    EXPECT_TRUE(replace(false, Interaction::Yes));
    m_table->setFiltered(false);
    cities.clear();
    for (m_table->first(); !m_table->eof(); m_table->next())
        cities.append(m_table->fieldByName(u"City"_s)->displayText());
    EXPECT_EQ(cities, (QStringList{u"Chur; GR=GR"_s, u"Bern"_s, u"Chur; GR=GR"_s, u"zürich"_s, u"Chur; GR=GR"_s}));
}

TEST_F(ToolPages, GetFieldGivesTheChosenField)
{
    WhenShown(m_tool, [&] {
        EXPECT_EQ(visibleTabs(), QStringList{u"Feld"_s});
        EXPECT_EQ(m_tool.tabField->edField->count(), 3);
        m_tool.tabField->edField->setCurrentIndex(2);
        click(m_tool.tabField->btOk);
    });
    EXPECT_TRUE(m_tool.getField(u"Name,City,Plz"_s));
    EXPECT_EQ(m_tool.Field, u"Plz"_s);
    WhenShown(m_tool, [&] { click(m_tool.tabField->btCancel); });
    EXPECT_FALSE(m_tool.getField(m_table.get()));
}

TEST_F(ToolPages, DocumentLinesGoToTheClipboard)
{
    WhenShown(m_tool, [&] {
        EXPECT_EQ(visibleTabs(), QStringList{u"Dokument"_s});
        click(m_tool.tabDok->btCopy);
        click(m_tool.tabDok->btCancel);
    });
    m_tool.Dok(QStringList{u"eins"_s, u"zwei"_s, u"drei"_s});
    EXPECT_EQ(m_ui.clipboard, u"eins\nzwei\ndrei"_s);
    EXPECT_EQ(m_ui.lastText(), u"Kopiert"_s);

    // The documents made from the dataset, by their type word in any case.
    const auto document = [&](const QString &type, const QString &fields) {
        WhenShown(m_tool, [&] { click(m_tool.tabDok->btCancel); });
        m_tool.Dok(m_table.get(), type, fields);
        return m_tool.tabDok->lines();
    };
    QStringList lines = document(u"CSV"_s, u"Name,City"_s);
    EXPECT_EQ(lines.value(0), u"Name;City"_s);
    EXPECT_EQ(lines.value(1), u"Müller;Zürich"_s);
    EXPECT_EQ(lines.size(), 6);
    lines = document(u"htmltab"_s, u"Name"_s);
    EXPECT_EQ(lines.first(), u"<html><body>"_s);
    EXPECT_EQ(lines.last(), u"</body></html>"_s);
    EXPECT_TRUE(lines.contains(u"  <td class=\"td_s\">M&uuml;ller</td>"_s));
    lines = document(u"l"_s, u"Name,City"_s);
    EXPECT_EQ(lines.value(0), QString(90, u'-'));
    EXPECT_EQ(lines.value(1), u"Name:         Müller"_s);
    const int fields = int(document(u"recdok"_s, QString()).size());
    EXPECT_GT(fields, 0);
    EXPECT_GT(document(u"rep"_s, QString()).size(), fields) << "three forms of the table documentation";
}

TEST_F(ToolPages, ASaveThatFailsIsToldAndWritesNothing)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(u"kein-ordner"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = dir.filePath(u"kein-ordner/dok.txt"_s);
    m_ui.fileAnswers.enqueue(target);
    WhenShown(m_tool, [&] {
        click(m_tool.tabDok->btSave);
        click(m_tool.tabDok->btCancel);
    });
    m_tool.Dok(u"eine Zeile"_s);
    ASSERT_EQ(m_ui.messages.size(), 1);
    EXPECT_EQ(m_ui.messages.at(0).type, Interaction::DialogType::Error);
    EXPECT_TRUE(m_ui.messages.at(0).text.contains(u"kein-ordner"_s)) << m_ui.messages.at(0).text.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ToolPages, ThePageMarkerSizesTheDialog)
{
    QSize sortSize;
    bool sortResizable = true;
    WhenShown(m_tool, [&] {
        sortSize = m_tool.size();
        sortResizable = m_tool.minimumSize() != m_tool.maximumSize();
        click(m_tool.tabSort->btCancel);
    });
    m_tool.Sort(m_table.get(), QString(), 1);
    const QPoint marker = m_tool.tabSort->marker()->pos();
    EXPECT_EQ(sortSize, QSize(marker.x() + 20, marker.y() + 100));
    EXPECT_FALSE(sortResizable);
    EXPECT_EQ(m_tool.tabSort->marker()->text(), u"XX"_s);
    EXPECT_FALSE(m_tool.tabSort->marker()->isVisible());

    bool dokResizable = false;
    WhenShown(m_tool, [&] {
        dokResizable = m_tool.minimumSize() != m_tool.maximumSize();
        EXPECT_EQ(m_tool.windowTitle(), ApplicationTitle());
        click(m_tool.tabDok->btCancel);
    });
    m_tool.Dok(QStringList{u"x"_s});
    EXPECT_TRUE(dokResizable) << "the document page may be resized";

    // A long file name shows whole once the user widens the binary page.
    bool blobResizable = false;
    WhenShown(m_tool, [&] {
        blobResizable = m_tool.minimumSize() != m_tool.maximumSize();
        click(m_tool.tabBlob->btOk);
    });
    m_tool.Blob(m_table.get(), u"Name"_s, QString());
    EXPECT_TRUE(blobResizable) << "the binary page may be resized";
}

TEST(DbToolInstance, OneDialogForTheRunFreedAtTheEnd)
{
    QWidget owner;
    SingleForm<TdbTool>::create(&owner);
    TdbTool *tool = SingleForm<TdbTool>::instance();
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->parentWidget(), &owner);
    SingleForm<TdbTool>::create(&owner);
    EXPECT_EQ(SingleForm<TdbTool>::instance(), tool) << "one instance";
    SingleForm<TdbTool>::destroy();
    TdbTool *again = SingleForm<TdbTool>::instance();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->parentWidget(), nullptr) << "made on the spot when used first";
    SingleForm<TdbTool>::destroy();
}

TEST(FieldFilterWithoutData, ClearingTheFilterWithoutADatasetChangesNothing)
{
    ScriptedInteraction ui;
    TdbTool tool;
    WhenShown(tool, [&] { click(tool.tabFieldFilter->btClearFilter); });
    EXPECT_FALSE(tool.FieldFilter(nullptr, u"Name"_s, u"Name"_s));
}

// "abc" for a number: nothing changes, the page says so and lists why.
TEST_F(ToolPages, SetValuesCountsOnlyTheRecordsChangedAndListsTheRefusals)
{
    const auto setValue = [&](const QString &field, const QString &value) {
        m_ui.messages.clear();
        WhenShown(m_tool, [&] {
            SetValuePage *page = m_tool.tabSetValue;
            page->eFieldSetV->setEditText(field);
            page->eValueSetV->setEditText(value);
            m_ui.buttonAnswers.enqueue(Interaction::Yes);
            click(page->btOk);
        });
        m_tool.setValue(m_table.get(), QString());
    };
    // A name longer than the field is refused by each record.
    setValue(u"Name"_s, QString(31, u'x'));
    ASSERT_EQ(m_ui.messages.size(), 2);
    EXPECT_TRUE(m_ui.messages.at(1).text.startsWith(u"0 von 5 Datensätzen geändert.\nDatensatz 1: "_s))
        << qPrintable(m_ui.messages.at(1).text);
    EXPECT_EQ(m_ui.messages.at(1).text.count(u"zu lang"_s), 5);
    EXPECT_EQ(m_ui.messages.at(1).type, Interaction::DialogType::Warning);
    EXPECT_EQ(names(*m_table).size(), 5);
    EXPECT_FALSE(names(*m_table).contains(QString(31, u'x')));

    setValue(u"Gibtsnicht"_s, u"1"_s);
    ASSERT_EQ(m_ui.messages.size(), 1) << "refused before the question";
    EXPECT_EQ(m_ui.messages.at(0).type, Interaction::DialogType::Error);
}

TEST_F(ToolPages, ReplacingAnEmptyPartIsRefused)
{
    const QStringList before = names(*m_table);
    WhenShown(m_tool, [&] {
        ChgValuePage *page = m_tool.tabChgValue;
        page->eFieldChgV->setEditText(u"Name"_s);
        page->eValueChgOld->setEditText(QString());
        page->eValueChgNew->setEditText(u"X"_s);
        page->rbPart->setChecked(true);
        m_ui.buttonAnswers.enqueue(Interaction::Yes);
        click(page->btOk);
    });
    m_tool.chgValue(m_table.get(), QString());
    EXPECT_EQ(names(*m_table), before) << "no record gets X in front";
    ASSERT_FALSE(m_ui.messages.isEmpty());
    EXPECT_EQ(m_ui.messages.at(0).type, Interaction::DialogType::Error);
}
