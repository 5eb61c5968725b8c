#pragma once

#include <QStackedWidget>

class QAbstractItemView;
class QFileSystemModel;
class QListView;
class QTreeView;

// The contents of one folder, folders and files sorted by name, in one of four
// view styles. Names can be edited in place. Both views share one model and
// one selection, so switching the style keeps the selected item.
class ShellList : public QStackedWidget
{
    Q_OBJECT

public:
    enum class ViewStyle { Icon, SmallIcon, List, Report };

    explicit ShellList(QWidget *parent = nullptr);

    QString folderPath() const { return m_folder; }
    void setFolderPath(const QString &path);

    ViewStyle viewStyle() const { return m_style; }
    void setViewStyle(ViewStyle style);

    // Reads the folder again; the current item stays current. The old
    // contents stay visible until the new ones are read.
    void refresh();

    // Empty when no item is selected.
    QString selectedName() const;
    QAbstractItemView *currentView() const;

Q_SIGNALS:
    void itemClicked();
    void folderOpened(const QString &path);
    void fileOpened(const QString &path);
    void refreshed();

private:
    QFileSystemModel *createModel(const QString &folder);
    void installModel(QFileSystemModel *model);
    void itemActivated(const QModelIndex &index);

    QString m_folder = QStringLiteral("/");
    ViewStyle m_style = ViewStyle::Icon;
    QFileSystemModel *m_model = nullptr;
    QFileSystemModel *m_pending = nullptr;
    QListView *m_listView = nullptr;
    QTreeView *m_detailView = nullptr;
};
