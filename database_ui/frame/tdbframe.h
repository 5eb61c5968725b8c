#pragma once

#include "database_ui/grid/tdbgrid.h"
#include "database_ui/navigator/tdbnavi.h"
#include "database_ui/widgets/tdbmemo.h"

#include <QFrame>

class PanelSplitter;
class QLabel;
class QMenu;
class QToolButton;

// The record list of the database screens: a data grid with the navigator
// above it, a memo panel below it, four side panels for a host's controls
// and a context menu of copy, paste, quick filters and the memo, picture and
// binary-data tools. It remembers its column layout per use.
class TDBFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TDBFrame(QWidget *parent = nullptr);

    // The grid field last picked by a double click or the context menu,
    // shared by every frame of the program; empty after exec.
    static QString &CurrentGridField();

    TDBNavi *DBNavi() const { return m_dbNavi; }
    TDBGrid *DBGrid() const { return m_dbGrid; }
    TDBMemo *DBMemo() const { return m_dbMemo; }

    DataSet *dataSet() const { return DBNavi()->dataSet(); }

    // Binds grid and memo to the navigator's data source and builds the
    // columns: "#" keeps the present ones, "*" or empty shows every field,
    // anything else is a field list.
    void exec(const QString &fields);
    void exec(TDataSource *dataSource, const QString &fields);
    void exec(DataSet *dataSet, const QString &fields);
    // com names panels by letter ("l", "r", "t", "b"; "ls" and "rs" with
    // their splitters); a negative size hides them, 2 or more sizes them, 1
    // sizes them to control, which then fills the panel.
    void ShowPanel(const QString &com, int size, QWidget *control = nullptr);
    void showMemo(const QString &field);
    void CloseMemo();
    void setTitle(const QString &title);
    void setMaxWidth(int width);
    void setFields(const QString &fields);
    void SavePos(const QString &use);
    void LoadPos(const QString &use);
    void ReadOnly(bool readOnly);
    void GridMut(bool editable);

    QWidget *panel(QChar side) const;
    QWidget *splitter(QChar side) const;
    QWidget *memoPanel() const { return m_memoPanel; }
    QString title() const;
    QMenu *popupMenu() const { return m_popup; }
    // Shows the menu's entries by its rules, for the field of the current cell.
    void preparePopup();
    // The column layout of the grid: fields in shown order with widths.
    QString columnSpec() const;

private:
    QAction *addPopupEntry(QMenu *menu, const char *name, const QString &caption, void (TDBFrame::*handler)());
    void copyValue();
    void pasteValue();
    void filterDialog();
    void filterByValue();
    void filterWithoutValue();
    void filterField(const QString &comparison);
    void openMemo();
    void editMemoInEditor();
    void openImage();
    void openBlob();
    void doubleClicked(Field *field);
    void titleClicked(Field *field);
    QString settingName(const QString &use) const;
    Field *pickedField() const;

    QWidget *m_panelTop;
    QLabel *m_title;
    QWidget *m_panelLeft;
    QWidget *m_panelRight;
    QWidget *m_panelBottom;
    PanelSplitter *m_splitterLeft;
    PanelSplitter *m_splitterRight;
    PanelSplitter *m_splitterMemo;
    QWidget *m_memoPanel;
    QToolButton *m_memoPanelEnd;
    QToolButton *m_memoEditor;
    QMenu *m_popup;
    // Made after the panels, so that a search by name among the children
    // meets a host's controls in the panels before the navigator's.
    TDBNavi *m_dbNavi;
    TDBGrid *m_dbGrid;
    TDBMemo *m_dbMemo;
    QHash<QString, QAction *> m_entries;
};
