#pragma once

#include <QFlags>
#include <QTableView>

class DBGridModel;
class Field;
class TDataSource;

// A data grid: a table view over DBGridModel whose current row and the
// dataset's cursor follow each other. Keys as in the classic data grid:
// Insert starts a new record, Ctrl+Delete deletes the current one (asking
// first with ConfirmDelete), Escape cancels the edit.
class TDBGrid : public QTableView
{
    Q_OBJECT

public:
    enum Option {
        Editing = 0x1,
        Titles = 0x2,
        Indicator = 0x4,
        ColumnResize = 0x8,   // columns may be resized and moved
        ColLines = 0x10,
        RowLines = 0x20,
        Tabs = 0x40,          // Tab moves between cells instead of leaving the grid
        AlwaysShowSelection = 0x80,
        ConfirmDelete = 0x100,
        CancelOnExit = 0x200,   // leaving the grid drops a new record it began that nothing was typed into
        TitleClick = 0x400,
        RowSelect = 0x800,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // The options of the grid frame.
    static Options defaultOptions();

    explicit TDBGrid(QWidget *parent = nullptr);

    DBGridModel *gridModel() const { return m_model; }
    TDataSource *dataSource() const;
    void setDataSource(TDataSource *dataSource);

    Options options() const { return m_options; }
    void setOptions(Options options);
    void setOption(Option option, bool on);

    // The field of the column at visual position; null when none.
    Field *fieldAt(int visualColumn) const;
    // The field of the current cell; null when none.
    Field *selectedField() const;
    // Column field names in their shown order, and widths.
    QStringList shownFields() const;
    int columnWidthOf(const QString &fieldName) const;
    // A column's width from its field's display width.
    int defaultColumnWidth(const Field *field) const;

Q_SIGNALS:
    // A title was clicked, with TitleClick; the release that ends a column
    // move is no click.
    void titleClicked(Field *field);
    // A cell was double-clicked; the current cell is the one clicked.
    void cellDoubleClicked(Field *field);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followCursor(int row);
    // A new set of columns stands in its given order, each column as wide
    // as its field's display width.
    void sizeNewColumns();
    void sectionClicked(int logicalIndex);
    void deleteRecord();

    DBGridModel *m_model;
    Options m_options;
    bool m_following = false;      // the view follows the cursor, which need not move
    // The record the grid itself began with Insert; one begun by a button
    // beside it is filled in elsewhere and outlives the grid's focus.
    bool m_ownInsert = false;
    QStringList m_sizedFields;     // the columns sized last; a reset of the same keeps their widths
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGrid::Options)
