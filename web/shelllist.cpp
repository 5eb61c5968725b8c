#include "web/shelllist.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>

ShellList::ShellList(QWidget *parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("ShellList"));
    m_listView = new QListView(this);
    m_detailView = new QTreeView(this);
    m_detailView->setRootIsDecorated(false);
    m_detailView->setItemsExpandable(false);
    m_detailView->setSortingEnabled(true);
    m_detailView->sortByColumn(0, Qt::AscendingOrder);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_listView),
                                    static_cast<QAbstractItemView *>(m_detailView)}) {
        view->setEditTriggers(QAbstractItemView::EditKeyPressed);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        connect(view, &QAbstractItemView::clicked, this, &ShellList::itemClicked);
        connect(view, &QAbstractItemView::activated, this, &ShellList::itemActivated);
        addWidget(view);
    }
    installModel(createModel(m_folder));
    setViewStyle(ViewStyle::Icon);
}

QFileSystemModel *ShellList::createModel(const QString &folder)
{
    auto *model = new QFileSystemModel(this);
    model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    model->setReadOnly(false);
    model->setRootPath(folder);
    return model;
}

void ShellList::installModel(QFileSystemModel *model)
{
    const QString current = m_model ? m_model->filePath(m_listView->currentIndex()) : QString();
    QFileSystemModel *old = m_model;
    QItemSelectionModel *oldSelection = m_listView->selectionModel();
    m_model = model;
    m_listView->setModel(model);
    m_detailView->setModel(model);
    // Views never delete the selection models they are given or replace.
    QItemSelectionModel *detailOwn = m_detailView->selectionModel();
    m_detailView->setSelectionModel(m_listView->selectionModel());
    delete detailOwn;
    delete oldSelection;
    m_detailView->header()->setSortIndicator(0, Qt::AscendingOrder);
    model->sort(0, Qt::AscendingOrder);
    const QModelIndex root = model->index(m_folder);
    m_listView->setRootIndex(root);
    m_detailView->setRootIndex(root);
    if (!current.isEmpty()) {
        const QModelIndex index = model->index(current);
        if (index.isValid() && index.parent() == root)
            m_listView->selectionModel()->setCurrentIndex(index,
                                                          QItemSelectionModel::ClearAndSelect);
    }
    if (old)
        old->deleteLater();
}

void ShellList::setFolderPath(const QString &path)
{
    m_folder = path;
    if (m_pending) {
        m_pending->deleteLater();
        m_pending = nullptr;
    }
    m_model->setRootPath(path);
    const QModelIndex root = m_model->index(path);
    m_listView->setRootIndex(root);
    m_detailView->setRootIndex(root);
    m_listView->selectionModel()->clear();
}

void ShellList::setViewStyle(ViewStyle style)
{
    m_style = style;
    if (style == ViewStyle::Report) {
        setCurrentWidget(m_detailView);
        return;
    }
    const bool large = style == ViewStyle::Icon;
    m_listView->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    m_listView->setFlow(style == ViewStyle::List ? QListView::TopToBottom : QListView::LeftToRight);
    m_listView->setWrapping(true);
    m_listView->setResizeMode(QListView::Adjust);
    m_listView->setMovement(QListView::Static);
    m_listView->setWordWrap(large);
    const int extent = style == ViewStyle::Icon ? 32 : 16;
    m_listView->setIconSize(QSize(extent, extent));
    m_listView->setGridSize(large ? QSize(96, 72) : QSize());
    setCurrentWidget(m_listView);
}

void ShellList::refresh()
{
    if (m_pending)
        m_pending->deleteLater();
    m_pending = createModel(m_folder);
    QFileSystemModel *pending = m_pending;
    connect(pending, &QFileSystemModel::directoryLoaded, this, [this, pending](const QString &path) {
        if (pending != m_pending || QDir(path) != QDir(m_folder))
            return;
        m_pending = nullptr;
        installModel(pending);
        Q_EMIT refreshed();
    });
}

QString ShellList::selectedName() const
{
    const QModelIndex current = m_listView->currentIndex();
    if (!current.isValid() || !m_listView->selectionModel()->isSelected(current))
        return QString();
    // The details view's current index may lie in any column.
    return m_model->fileName(current.siblingAtColumn(0));
}

QAbstractItemView *ShellList::currentView() const
{
    return static_cast<QAbstractItemView *>(currentWidget());
}

void ShellList::itemActivated(const QModelIndex &index)
{
    const QString path = m_model->filePath(index);
    if (m_model->isDir(index))
        Q_EMIT folderOpened(path);
    else
        Q_EMIT fileOpened(path);
}
