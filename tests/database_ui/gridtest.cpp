#include "testtables.h"

#include "backends.h"
#include "scriptedinteraction.h"

#include "database_ui/datasource/tdatasource.h"
#include "database_ui/grid/celltext.h"
#include "database_ui/grid/dbgridmodel.h"
#include "database_ui/grid/tdbgrid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

QString indicator(const TDBGrid &grid, int row)
{
    return grid.model()->headerData(row, Qt::Vertical).toString();
}

QString cell(const TDBGrid &grid, int row, const QString &field, int role = Qt::DisplayRole)
{
    const int column = grid.gridModel()->columnOfField(field);
    return grid.model()->index(row, column).data(role).toString();
}

} // namespace

TEST(CellTextTest, EachKindOfFieldShowsAsTheGridShowsIt)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    struct Case
    {
        QVariant value;
        FieldType type;
        bool firstLine;
        QString shown;
    };
    const QList<Case> cases = {
        {QStringLiteral("Zürich"), FieldType::String, false, QStringLiteral("Zürich")},
        {QStringLiteral("eins\r\nzwei"), FieldType::Memo, false, QStringLiteral("(MEMO)")},
        {QStringLiteral("eins\r\nzwei"), FieldType::Memo, true, QStringLiteral("eins")},
        {QStringLiteral("nur eine"), FieldType::WideMemo, true, QStringLiteral("nur eine")},
        {QVariant(), FieldType::Memo, false, QString()},
        {QByteArray("\x89PNG"), FieldType::Graphic, false, QStringLiteral("(GRAPHIC)")},
        {QVariant(), FieldType::Graphic, false, QString()},
        {QByteArray("ab"), FieldType::Blob, false, QStringLiteral("(BLOB)")},
        {QVariant(), FieldType::Blob, false, QString()},
        {QByteArray(), FieldType::Blob, false, QString()},
        {true, FieldType::Boolean, false, QString()},
        {QDate(1970, 3, 5), FieldType::Date, false, QLocale().toString(QDate(1970, 3, 5), QLocale::ShortFormat)},
        {QDateTime(QDate(2001, 7, 1), QTime(8, 30)), FieldType::DateTime, false,
         QLocale().toString(QDateTime(QDate(2001, 7, 1), QTime(8, 30)), QLocale::ShortFormat)},
        {QDateTime(QDate(2001, 7, 1), QTime(0, 0)), FieldType::DateTime, false,
         QLocale().toString(QDate(2001, 7, 1), QLocale::ShortFormat)},
        {12.5, FieldType::Float, false, QStringLiteral("12.5")},
        {349.9, FieldType::Currency, false, QStringLiteral("349.90")},
        {1234.5, FieldType::Currency, false, QStringLiteral("1’234.50")},
        {QVariant(), FieldType::Integer, false, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cellText(c.value, c.type, c.firstLine), c.shown) << c.value.toString().toStdString();
}

// A click on the title of a column, as the user gives it.
void clickTitle(TDBGrid &grid, int column)
{
    grid.show();
    QHeaderView *titles = grid.horizontalHeader();
    const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

class GridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source.setDataSet(table.get());
        grid.setDataSource(&source);
        grid.resize(600, 300);
    }

    ScriptedInteraction answers;
    std::unique_ptr<MemTable> table = controlTable();
    TDataSource source;
    TDBGrid grid;
};

TEST_F(GridTest, ShowsEveryVisibleFieldOrTheColumnsNamed)
{
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->columnCount(), 9);
    EXPECT_EQ(cell(grid, 2, QStringLiteral("Name")), QStringLiteral("Özdemir"));
    EXPECT_EQ(cell(grid, 0, QStringLiteral("Note")), QStringLiteral("(MEMO)"));
    grid.gridModel()->setMemoFirstLine(true);
    EXPECT_EQ(cell(grid, 0, QStringLiteral("Note")), QStringLiteral("erste Zeile"));
    EXPECT_EQ(cell(grid, 0, QStringLiteral("Picture")), QString()) << "a row without a picture";
    EXPECT_EQ(cell(grid, 0, QStringLiteral("Active"), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(cell(grid, 2, QStringLiteral("Active"), Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);

    table->fieldByName(QStringLiteral("Code"))->setVisible(false);
    grid.gridModel()->setColumnFields({});
    EXPECT_EQ(grid.model()->columnCount(), 8);
    grid.gridModel()->setColumnFields({QStringLiteral("City"), QStringLiteral("name")});
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("City"));
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QString());
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("Müller"));
}

TEST_F(GridTest, CurrentRowAndCursorFollowEachOther)
{
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(indicator(grid, 0), DBGridModel::browseMark());
    table->last();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(indicator(grid, 2), DBGridModel::browseMark());
    EXPECT_EQ(indicator(grid, 0), QString());
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(table->recNo(), 2);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(table->recNo(), 3);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(table->recNo(), 1);
}

TEST_F(GridTest, IndicatorShowsEditAndInsert)
{
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(table->state(), DataSet::State::Insert);
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(indicator(grid, 1), DBGridModel::insertMark());
    EXPECT_EQ(cell(grid, 2, QStringLiteral("Name")), QStringLiteral("Bauer"));
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(table->recNo(), 2);
    EXPECT_EQ(grid.gridModel()->currentRow(), 1);
    EXPECT_EQ(indicator(grid, 1), DBGridModel::browseMark());

    ASSERT_TRUE(grid.model()->setData(grid.model()->index(2, 1), QStringLiteral("Neu")));
    EXPECT_EQ(table->recNo(), 3);
    EXPECT_EQ(indicator(grid, 2), DBGridModel::editMark());
    EXPECT_EQ(cell(grid, 2, QStringLiteral("Name")), QStringLiteral("Neu"));
}

TEST_F(GridTest, LeavingANewRecordThatWasNotTypedIntoDropsIt)
{
    grid.setCurrentIndex(grid.model()->index(2, 1));
    QTest::keyClick(&grid, Qt::Key_Insert);
    ASSERT_EQ(grid.model()->rowCount(), 4);
    // Moving down from the new record: the dropped record no longer counts.
    grid.setCurrentIndex(grid.model()->index(3, 1));
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(table->recNo(), 3);
    EXPECT_EQ(table->fieldByName(QStringLiteral("Name"))->displayText(), QStringLiteral("Özdemir"));
    EXPECT_EQ(grid.currentIndex().row(), 2);
}

TEST_F(GridTest, OneChangedRecordRepaintsOneRowAndKeepsTheView)
{
    QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    table->setRecNo(2);
    table->edit();
    table->fieldByName(QStringLiteral("Name"))->setValue(QStringLiteral("Baur"));
    table->post();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_GE(changed.count(), 1);
    for (const QList<QVariant> &signal : changed) {
        EXPECT_EQ(signal.at(0).toModelIndex().row(), 1);
        EXPECT_EQ(signal.at(1).toModelIndex().row(), 1);
    }
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Name")), QStringLiteral("Baur"));
    table->remove();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(grid.model()->rowCount(), 2);
}

TEST_F(GridTest, ARefusedPostKeepsTheEditAndTheRow)
{
    table->setBeforePost([](DataSet &) { throw DatabaseError(QStringLiteral("Die Datenbank ist gesperrt.")); });
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("Meier")));
    grid.setCurrentIndex(grid.model()->index(2, 1));
    EXPECT_EQ(answers.lastText(), QStringLiteral("Die Datenbank ist gesperrt."));
    EXPECT_EQ(table->state(), DataSet::State::Edit);
    EXPECT_EQ(table->recNo(), 1);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(table->fieldByName(QStringLiteral("Name"))->displayText(), QStringLiteral("Meier"));
}

TEST_F(GridTest, ReadOnlyCellsAndRowSelectTakeNoEdit)
{
    const QModelIndex code = grid.model()->index(0, grid.gridModel()->columnOfField(QStringLiteral("Code")));
    EXPECT_FALSE(grid.model()->flags(code) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.model()->setData(code, QStringLiteral("X")));
    const QModelIndex active = grid.model()->index(1, grid.gridModel()->columnOfField(QStringLiteral("Active")));
    EXPECT_TRUE(grid.model()->flags(active) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(grid.model()->setData(active, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(table->fieldByName(QStringLiteral("Active"))->value(), QVariant(true));
    table->cancel();

    grid.setOption(TDBGrid::RowSelect, true);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("X")));
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_TRUE(answers.messages.isEmpty());
}

// Qt's cell editor would cut a memo at 32,767 characters and write that back.
TEST_F(GridTest, AMemoCellIsEditedWhole)
{
    const QString memo(40000, u'm');
    table->edit();
    table->fieldByName(QStringLiteral("Note"))->setValue(memo);
    table->post();
    grid.show();
    const QModelIndex note = grid.model()->index(0, grid.gridModel()->columnOfField(QStringLiteral("Note")));
    grid.setCurrentIndex(note);
    QTest::keyClick(&grid, Qt::Key_F2);
    auto *editor = grid.findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text().size(), memo.size());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the editor's text after the key, from its event queue.
    QCoreApplication::processEvents();
    EXPECT_TRUE(table->fieldByName(QStringLiteral("Note"))->value().toString() == memo + u'x');
}

TEST_F(GridTest, OptionsSetTheView)
{
    grid.setOptions({});
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
    EXPECT_FALSE(grid.showGrid());
    EXPECT_FALSE(grid.tabKeyNavigation());
    EXPECT_FALSE(grid.horizontalHeader()->sectionsMovable());
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
    grid.setOptions(TDBGrid::defaultOptions());
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
    EXPECT_FALSE(grid.verticalHeader()->isHidden());
    EXPECT_TRUE(grid.showGrid());
    EXPECT_TRUE(grid.tabKeyNavigation());
    EXPECT_TRUE(grid.horizontalHeader()->sectionsMovable());
    EXPECT_EQ(grid.palette().color(QPalette::Inactive, QPalette::Highlight),
              grid.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, LeavingTheGridDropsANewRecordNothingWasTypedInto)
{
    QWidget window;
    QLineEdit elsewhere(&window);
    grid.setParent(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Insert);
    ASSERT_EQ(table->state(), DataSet::State::Insert);
    elsewhere.setFocus();
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 3);

    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Insert);
    table->fieldByName(QStringLiteral("Name"))->setValue(QStringLiteral("Neu"));
    elsewhere.setFocus();
    EXPECT_EQ(table->state(), DataSet::State::Insert);
    grid.setParent(nullptr);
}

TEST_F(GridTest, DeleteAsksFirst)
{
    grid.setCurrentIndex(grid.model()->index(1, 1));
    answers.buttonAnswers.enqueue(Interaction::No);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(answers.lastText(), QStringLiteral("Datensatz löschen?"));
    answers.buttonAnswers.enqueue(Interaction::Yes);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(table->recordCount(), 2);
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Name")), QStringLiteral("Özdemir"));
}

// A column dragged by its title to another place: the release that ends the
// drag is no click, and the next click on a title is one.
TEST_F(GridTest, AColumnDraggedByItsTitleLeavesTheNextTitleClickAClick)
{
    QSignalSpy clicked(&grid, &TDBGrid::titleClicked);
    grid.show();
    QHeaderView *titles = grid.horizontalHeader();
    const auto centre = [titles](int column) {
        return QPoint(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
    };
    const QPoint from = centre(1);
    // Past the middle of the fourth title, so the column lands there.
    const QPoint to = centre(3) + QPoint(titles->sectionSize(3) / 3, 0);
    QTest::mousePress(titles->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(titles->viewport(), from + (to - from) * step / 4);
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(grid.shownFields().mid(0, 4),
              (QStringList{QStringLiteral("Id"), QStringLiteral("Code"), QStringLiteral("Amount"), QStringLiteral("Name")}));
    EXPECT_EQ(clicked.count(), 0);
    clickTitle(grid, 1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<Field *>()->name(), QStringLiteral("Name"));
}

TEST_F(GridTest, ADataSetClosedOrDestroyedBehindTheGridsBackShowsAnEmptyGrid)
{
    grid.show();
    table->close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.model()->columnCount(), 0);
    EXPECT_FALSE(grid.grab().isNull());
    table->open();
    EXPECT_EQ(grid.model()->rowCount(), 3);
    table.reset();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_FALSE(grid.grab().isNull());
}

class GridOnEnginesTest : public ::testing::TestWithParam<QString>
{
};

// The sample rows on a backend, shown by a grid.
struct GridOverBackend
{
    GridOverBackend(const QString &backendName, const QString &tableName)
        : backend(makeBackend(backendName, tableName)), table(backend->create(sampleRows()))
    {
        source.setDataSet(table.get());
        grid.setDataSource(&source);
    }

    ScriptedInteraction answers;
    const std::unique_ptr<Backend> backend;
    const std::unique_ptr<DataSet> table;
    TDataSource source;
    TDBGrid grid;
};

TEST_P(GridOnEnginesTest, ACellEditIsPostedWhenTheRowIsLeft)
{
    GridOverBackend shown(GetParam(), QStringLiteral("GridCells"));
    const ScriptedInteraction &answers = shown.answers;
    Backend *backend = shown.backend.get();
    DataSet *table = shown.table.get();
    TDBGrid &grid = shown.grid;
    const int name = grid.gridModel()->columnOfField(QStringLiteral("Name"));
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(1, name), QStringLiteral("Brunner")));
    EXPECT_EQ(backend->storedNames().value(1), QStringLiteral("Bauer"));
    grid.setCurrentIndex(grid.model()->index(3, name));
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_EQ(backend->storedNames().value(1), QStringLiteral("Brunner"));

    // A required field left empty: the message, and the edit stays.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(3, name), QString()));
    grid.setCurrentIndex(grid.model()->index(0, name));
    EXPECT_FALSE(answers.lastText().isEmpty());
    EXPECT_EQ(table->state(), DataSet::State::Edit);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    EXPECT_EQ(backend->storedNames().value(3), QStringLiteral("meier"));
}

TEST_P(GridOnEnginesTest, ARecordGoneFromTheDatabaseIsMarked)
{
    ScriptedInteraction answers;
    const std::unique_ptr<Backend> backend = makeBackend(GetParam(), QStringLiteral("GridGone"));
    const std::unique_ptr<DataSet> table = backend->create(sampleRows());
    ASSERT_TRUE(backend->exec(QStringLiteral("DELETE FROM %1 WHERE Name = 'Özdemir'")));
    TDataSource source;
    source.setDataSet(table.get());
    TDBGrid grid;
    grid.setDataSource(&source);
    // A post reads the records anew.
    table->edit();
    table->fieldByName(QStringLiteral("City"))->setValue(QStringLiteral("Chur"));
    table->post();
    EXPECT_EQ(indicator(grid, 2), DBGridModel::goneMark());
    EXPECT_EQ(cell(grid, 2, QStringLiteral("Name")), QString());
    EXPECT_FALSE(cell(grid, 2, QStringLiteral("Name"), Qt::ToolTipRole).isEmpty());
    EXPECT_EQ(cell(grid, 3, QStringLiteral("Name")), QStringLiteral("meier"));
}

namespace {

QStringList &modelTesterFailures()
{
    static QStringList failures;
    return failures;
}

void collectModelTesterFailures(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "qt.modeltest") == 0)
        modelTesterFailures().append(message);
}

} // namespace

// Qt's model tester checks every signal and answer of the grid's model while
// the dataset changes under it in each way it can, with the grid on screen
// reading what it shows.
class GridModelTesterTest : public ::testing::TestWithParam<QString>
{
};

TEST_P(GridModelTesterTest, TheModelPassesQtsModelTester)
{
    GridOverBackend shown(GetParam(), QStringLiteral("GridModelTester"));
    DataSet *table = shown.table.get();
    TDBGrid &grid = shown.grid;
    grid.resize(600, 300);
    grid.show();
    const auto addNamed = [&](const QString &name) { table->fieldByName(QStringLiteral("Name"))->setValue(name); };
    struct Step
    {
        const char *name;
        std::function<void()> change;
    };
    const QList<Step> steps = {
        {"append", [&] { table->append(); addNamed(QStringLiteral("Zwicky")); table->post(); }},
        {"insert before the third", [&] { table->setRecNo(3); table->insert(); addNamed(QStringLiteral("Aebi")); table->post(); }},
        {"an insert dropped", [&] { table->setRecNo(2); table->insert(); table->cancel(); }},
        {"edit", [&] { table->setRecNo(4); table->edit(); addNamed(QStringLiteral("Meier")); table->post(); }},
        {"delete", [&] { table->setRecNo(2); table->remove(); }},
        {"delete the last", [&] { table->last(); table->remove(); }},
        {"sort by name", [&] { table->setSortFields(QStringLiteral("Name")); }},
        {"sort descending", [&] { table->setSortFields(QStringLiteral("Name DESC")); }},
        {"filter", [&] { table->setFilterText(QStringLiteral("City = 'Bern'")); table->setFiltered(true); }},
        {"filter off", [&] { table->setFiltered(false); }},
        {"refresh", [&] { table->refresh(); }},
        {"close and open", [&] { table->close(); table->open(); }},
    };
    modelTesterFailures().clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectModelTesterFailures);
    {
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        for (const Step &step : steps) {
            step.change();
            grid.viewport()->repaint();
            EXPECT_EQ(grid.model()->rowCount(), table->shownCount()) << step.name;
            EXPECT_TRUE(modelTesterFailures().isEmpty())
                << step.name << ": " << modelTesterFailures().join(u'\n').toStdString();
            modelTesterFailures().clear();
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(grid.model()->rowCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(Engines, GridOnEnginesTest, ::testing::ValuesIn(engineBackendNames()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });
INSTANTIATE_TEST_SUITE_P(Backends, GridModelTesterTest, ::testing::ValuesIn(backendNames()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });
