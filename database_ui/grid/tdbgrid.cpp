#include "database_ui/grid/tdbgrid.h"

#include "database/engines/databaseerror.h"
#include "database_ui/datasource/fieldlink.h"
#include "database_ui/datasource/tdatasource.h"
#include "database_ui/grid/dbgridmodel.h"
#include "foundation/interaction.h"
#include "foundation/widgets/guarded.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include <utility>

TDBGrid::Options TDBGrid::defaultOptions()
{
    return Editing | Titles | Indicator | ColumnResize | ColLines | RowLines | Tabs | AlwaysShowSelection
        | ConfirmDelete | CancelOnExit | TitleClick;
}

namespace {

// Qt's cell editor for a text is a line edit cut at 32,767 characters; a
// memo's cell takes the field's whole text.
class CellDelegate final : public QStyledItemDelegate
{
public:
    CellDelegate(DBGridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(FieldLink::maxLength(m_model->field(index.column())));
        return editor;
    }

private:
    DBGridModel *m_model;
};

} // namespace

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), m_model(new DBGridModel(this))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new CellDelegate(m_model, this));
    setWordWrap(false);
    // Rows of one height: a million of them cost no measuring.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The indicator's marks; most rows have none, so its width is not read from them.
    verticalHeader()->setMinimumWidth(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    connect(m_model, &DBGridModel::currentRowChanged, this, &TDBGrid::followCursor);
    // While rows come and go the view shifts its current row by itself;
    // that is no move of the cursor, which the view takes up afterwards.
    // Connected before the selection model is, so the hold comes first.
    const auto hold = [this] { m_following = true; };
    const auto release = [this] {
        m_following = false;
        followCursor(m_model->currentRow());
    };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, hold);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, hold);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, hold);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, release);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, release);
    connect(m_model, &QAbstractItemModel::modelReset, this, release);
    setModel(m_model);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDBGrid::sizeNewColumns);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::sectionClicked);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { Q_EMIT cellDoubleClicked(m_model->field(index.column())); });
    setOptions(defaultOptions());
}

TDataSource *TDBGrid::dataSource() const
{
    return m_model->dataSource();
}

void TDBGrid::setDataSource(TDataSource *dataSource)
{
    if (TDataSource *former = m_model->dataSource())
        former->disconnect(this);
    m_model->setDataSource(dataSource);
    m_ownInsert = false;
    if (dataSource) {
        connect(dataSource, &TDataSource::stateChanged, this, [this](DataSet::State state) {
            if (state != DataSet::State::Insert)
                m_ownInsert = false;
        });
    }
}

void TDBGrid::setOption(Option option, bool on)
{
    setOptions(on ? m_options | option : m_options & ~Options(option));
}

void TDBGrid::setOptions(Options options)
{
    m_options = options;
    const bool editing = options.testFlag(Editing) && !options.testFlag(RowSelect);
    m_model->setEditable(editing);
    setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                            : QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setVisible(options.testFlag(Titles));
    verticalHeader()->setVisible(options.testFlag(Indicator));
    const bool resizable = options.testFlag(ColumnResize);
    horizontalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(resizable);
    setShowGrid(options.testFlag(ColLines) || options.testFlag(RowLines));
    setTabKeyNavigation(options.testFlag(Tabs));
    setSelectionBehavior(options.testFlag(RowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    QPalette colours = palette();
    const QPalette standard = QApplication::palette(this);
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role,
                         standard.color(options.testFlag(AlwaysShowSelection) ? QPalette::Active : QPalette::Inactive, role));
    }
    setPalette(colours);
}

Field *TDBGrid::fieldAt(int visualColumn) const
{
    return m_model->field(horizontalHeader()->logicalIndex(visualColumn));
}

Field *TDBGrid::selectedField() const
{
    return currentIndex().isValid() ? m_model->field(currentIndex().column()) : nullptr;
}

QStringList TDBGrid::shownFields() const
{
    QStringList names;
    const QStringList given = m_model->columnFields();
    for (int visual = 0; visual < m_model->columnCount(); ++visual) {
        const int logical = horizontalHeader()->logicalIndex(visual);
        const Field *shown = m_model->field(logical);
        names.append(shown ? shown->name() : given.value(logical));
    }
    return names;
}

int TDBGrid::columnWidthOf(const QString &fieldName) const
{
    const int column = m_model->columnOfField(fieldName);
    return column < 0 ? 0 : columnWidth(column);
}

void TDBGrid::sizeNewColumns()
{
    QStringList fields;
    for (int column = 0; column < m_model->columnCount(); ++column)
        fields.append(m_model->field(column) ? m_model->field(column)->name() : QString());
    if (fields == m_sizedFields)
        return;
    m_sizedFields = fields;
    // New columns stand in their given order, whatever the user moved before.
    for (int column = 0; column < m_model->columnCount(); ++column)
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(column), column);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (const Field *shown = m_model->field(column))
            setColumnWidth(column, defaultColumnWidth(shown));
    }
}

int TDBGrid::defaultColumnWidth(const Field *field) const
{
    return field->displayWidth() * fontMetrics().averageCharWidth() + 8;
}

void TDBGrid::followCursor(int row)
{
    const QScopedValueRollback<bool> following(m_following, true);
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    int column = currentIndex().isValid() ? currentIndex().column() : horizontalHeader()->logicalIndex(0);
    column = qMax(column, 0);
    const QModelIndex target = m_model->index(row, column);
    if (!target.isValid())
        return;
    const QItemSelectionModel::SelectionFlags selection = QItemSelectionModel::ClearAndSelect
        | (m_options.testFlag(RowSelect) ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
    selectionModel()->setCurrentIndex(target, selection);
    scrollTo(target);
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!m_following && current.isValid() && current.row() != m_model->currentRow())
        m_model->moveToRow(current.row());
}

void TDBGrid::sectionClicked(int logicalIndex)
{
    if (m_options.testFlag(TitleClick))
        Q_EMIT titleClicked(m_model->field(logicalIndex));
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    DataSet *dataSet = m_model->dataSet();
    const bool editing = m_model->isEditable();
    const bool editState = dataSet && (dataSet->state() == DataSet::State::Edit || dataSet->state() == DataSet::State::Insert);
    if (dataSet && editing && event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier)
        RunGuarded([&] {
            dataSet->insert();
            m_ownInsert = true;
        });
    else if (dataSet && editing && event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier)
        RunGuarded([&] { deleteRecord(); });
    else if (editState && event->key() == Qt::Key_Escape)
        dataSet->cancel();
    else
        QTableView::keyPressEvent(event);
}

void TDBGrid::deleteRecord()
{
    DataSet *dataSet = m_model->dataSet();
    if (!dataSet || dataSet->isEmpty())
        return;
    if (m_options.testFlag(ConfirmDelete)
        && interaction().message(QStringLiteral("Datensatz löschen?"), Interaction::DialogType::Confirmation,
                                 Interaction::Yes | Interaction::No)
            != Interaction::Yes)
        return;
    dataSet->remove();
}

void TDBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    DataSet *dataSet = m_model->dataSet();
    const QWidget *next = QApplication::focusWidget();
    const bool left = !next || (next != this && !isAncestorOf(next));
    if (left && std::exchange(m_ownInsert, false) && m_options.testFlag(CancelOnExit) && dataSet
        && dataSet->state() == DataSet::State::Insert && !dataSet->isModified())
        dataSet->cancel();
}
