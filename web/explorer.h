#pragma once

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QSplitter;
class QToolButton;
class QTreeView;
class ShellList;

// A file explorer page: folder tree on the left, the chosen folder's contents
// on the right with a folder box above them, and the full path of the last
// clicked item at the top. Tree, list and folder box always show the same
// folder. Works docked as a child widget and as a top-level window.
class TExplorer : public QWidget
{
    Q_OBJECT

public:
    explicit TExplorer(QWidget *parent = nullptr);

    // The folder selected in the tree.
    QString getPath() const;
    // Shows folder p in the tree, the list and the folder box; a folder that
    // does not exist is reported and the previous one stays.
    void setPath(const QString &p);

    QString itemName() const;
    ShellList *shellList() const { return m_shellList; }
    QWidget *leftPanel() const { return m_panelL; }
    QWidget *leftStrip() const { return m_panelLx; }
    QSplitter *splitter() const { return m_splitter; }
    QToolButton *button(const QString &name) const;

    void ShellListClick();
    void lCloseClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLeftPanel();
    QWidget *buildContents();
    QToolButton *addButton(const QString &name, const QString &hint, const QIcon &icon);
    void btClick(QToolButton *button);
    void NewFolderClick(const QString &path);
    void showFolder(const QString &path);
    void installTreeModel();
    void refreshTree();
    void selectInTree(const QString &folder);

    QLabel *m_itemName = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_panelL = nullptr;
    QWidget *m_panelLx = nullptr;
    QLabel *m_lClose = nullptr;
    QTreeView *m_shellTree = nullptr;
    QFileSystemModel *m_treeModel = nullptr;
    QWidget *m_shellToolBar = nullptr;
    QComboBox *m_shellFolder = nullptr;
    ShellList *m_shellList = nullptr;
};
