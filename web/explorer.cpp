#include "web/explorer.h"

#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/widgets/guarded.h"
#include "foundation/widgets/shellopen.h"
#include "web/rules/explorerrules.h"
#include "web/shelllist.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int stripWidth = 14;

QString normalizedFolder(const QString &path)
{
    QString folder = path;
    folder.replace(u'\\', u'/');
    return QDir::cleanPath(folder);
}

} // namespace

TExplorer::TExplorer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Explorer"));
    setWindowTitle(QStringLiteral("Explorer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *panelT = new QWidget(this);
    panelT->setObjectName(QStringLiteral("PanelT"));
    auto *topLayout = new QHBoxLayout(panelT);
    topLayout->setContentsMargins(4, 2, 4, 2);
    m_itemName = new QLabel(panelT);
    m_itemName->setObjectName(QStringLiteral("ItemName"));
    m_itemName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    topLayout->addWidget(m_itemName);
    layout->addWidget(panelT);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(buildLeftPanel());
    m_splitter->addWidget(buildContents());
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({200, 600});
    layout->addWidget(m_splitter, 1);

    setPath(QDir::homePath());
}

// A fresh model reads the folders again: the file system's change notices
// do not reach every folder (network shares), and the model has no other
// way to be told.
void TExplorer::installTreeModel()
{
    QFileSystemModel *old = m_treeModel;
    m_treeModel = new QFileSystemModel(this);
    m_treeModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_treeModel->setRootPath(QStringLiteral("/"));
    m_shellTree->setModel(m_treeModel);
    for (int column = 1; column < m_treeModel->columnCount(); ++column)
        m_shellTree->hideColumn(column);
    connect(m_shellTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    showFolder(m_treeModel->filePath(current));
            });
    if (old)
        old->deleteLater();
}

void TExplorer::refreshTree()
{
    const QString folder = getPath();
    installTreeModel();
    if (!folder.isEmpty())
        selectInTree(folder);
}

QWidget *TExplorer::buildLeftPanel()
{
    m_panelL = new QWidget(this);
    m_panelL->setObjectName(QStringLiteral("PanelL"));
    m_panelL->setMinimumWidth(10);
    auto *layout = new QHBoxLayout(m_panelL);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_shellTree = new QTreeView(m_panelL);
    m_shellTree->setObjectName(QStringLiteral("ShellTree"));
    m_shellTree->setHeaderHidden(true);
    // Ignored lets the strip squeeze the tree away entirely.
    m_shellTree->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    installTreeModel();
    layout->addWidget(m_shellTree);

    m_panelLx = new QWidget(m_panelL);
    m_panelLx->setObjectName(QStringLiteral("PanelLx"));
    m_panelLx->setFixedWidth(stripWidth);
    auto *stripLayout = new QVBoxLayout(m_panelLx);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_lClose = new QLabel(QStringLiteral("\n«\n»"), m_panelLx);
    m_lClose->setObjectName(QStringLiteral("lClose"));
    m_lClose->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lClose->setCursor(Qt::PointingHandCursor);
    m_lClose->installEventFilter(this);
    stripLayout->addWidget(m_lClose);
    layout->addWidget(m_panelLx);
    return m_panelL;
}

QWidget *TExplorer::buildContents()
{
    auto *panelC = new QWidget(this);
    panelC->setObjectName(QStringLiteral("PanelC"));
    auto *layout = new QVBoxLayout(panelC);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto openFolder = Guarded<const QString &>([this](const QString &path) { setPath(path); });

    auto *toolBar = new QToolBar(panelC);
    toolBar->setObjectName(QStringLiteral("ShellToolBar"));
    m_shellToolBar = toolBar;
    m_shellFolder = new QComboBox(toolBar);
    m_shellFolder->setObjectName(QStringLiteral("ShellFolder"));
    m_shellFolder->setEditable(true);
    m_shellFolder->setInsertPolicy(QComboBox::NoInsert);
    m_shellFolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_shellFolder->setMinimumContentsLength(20);
    connect(m_shellFolder, &QComboBox::textActivated, this, openFolder);
    // A user's key goes to the box, which hands it to its line edit without
    // passing the edit's filters: both are watched.
    m_shellFolder->installEventFilter(this);
    m_shellFolder->lineEdit()->installEventFilter(this);
    toolBar->addWidget(m_shellFolder);

    const QStyle *style = this->style();
    addButton(QStringLiteral("btFolderUp"), QStringLiteral("Folder Up"),
              style->standardIcon(QStyle::SP_FileDialogToParent));
    addButton(QStringLiteral("btNewFolder"), QStringLiteral("New Folder"),
              style->standardIcon(QStyle::SP_FileDialogNewFolder));
    addButton(QStringLiteral("btIcon"), QStringLiteral("Icon"),
              style->standardIcon(QStyle::SP_FileDialogContentsView));
    addButton(QStringLiteral("btSmallIcon"), QStringLiteral("Small Icon"),
              style->standardIcon(QStyle::SP_FileDialogInfoView));
    addButton(QStringLiteral("btList"), QStringLiteral("List"),
              style->standardIcon(QStyle::SP_FileDialogListView));
    addButton(QStringLiteral("btReport"), QStringLiteral("Detail"),
              style->standardIcon(QStyle::SP_FileDialogDetailedView));
    addButton(QStringLiteral("btRefresh"), QStringLiteral("Refresh"),
              style->standardIcon(QStyle::SP_BrowserReload));
    addButton(QStringLiteral("btExtern"), QStringLiteral("Explorer (extern)"),
              style->standardIcon(QStyle::SP_DirOpenIcon));
    layout->addWidget(toolBar);

    m_shellList = new ShellList(panelC);
    connect(m_shellList, &ShellList::itemClicked, this, Guarded([this] { ShellListClick(); }));
    connect(m_shellList, &ShellList::folderOpened, this, openFolder);
    connect(m_shellList, &ShellList::fileOpened, this,
            [](const QString &path) { ShellOpen(path, QString()); });
    layout->addWidget(m_shellList, 1);
    return panelC;
}

QToolButton *TExplorer::addButton(const QString &name, const QString &hint, const QIcon &icon)
{
    auto *button = new QToolButton(m_shellToolBar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(icon);
    connect(button, &QToolButton::clicked, this, Guarded([this, button] { btClick(button); }));
    static_cast<QToolBar *>(m_shellToolBar)->addWidget(button);
    return button;
}

QToolButton *TExplorer::button(const QString &name) const
{
    return m_shellToolBar->findChild<QToolButton *>(name);
}

QString TExplorer::getPath() const
{
    return m_treeModel->filePath(m_shellTree->currentIndex());
}

void TExplorer::setPath(const QString &p)
{
    const QString folder = normalizedFolder(p);
    if (!QFileInfo(folder).isDir()) {
        ShowError(u"Der Ordner „" + p + u"“ existiert nicht.", LineMarks::Keep);
        m_shellFolder->setEditText(m_shellList->folderPath());
        return;
    }
    selectInTree(folder);
    // The tree reports no change when the folder is selected already.
    showFolder(folder);
}

void TExplorer::selectInTree(const QString &folder)
{
    const QModelIndex index = m_treeModel->index(folder);
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_shellTree->expand(parent);
    m_shellTree->setCurrentIndex(index);
    m_shellTree->scrollTo(index);
}

void TExplorer::showFolder(const QString &path)
{
    if (m_shellList->folderPath() != path)
        m_shellList->setFolderPath(path);
    QStringList chain;
    for (QDir folder(path);; ) {
        chain.prepend(folder.absolutePath());
        if (!folder.cdUp())
            break;
    }
    if (m_shellFolder->count() != chain.size() || m_shellFolder->itemText(chain.size() - 1) != path) {
        m_shellFolder->clear();
        m_shellFolder->addItems(chain);
    }
    m_shellFolder->setCurrentIndex(chain.size() - 1);
}

QString TExplorer::itemName() const
{
    return m_itemName->text();
}

void TExplorer::btClick(QToolButton *button)
{
    const QString path = m_shellList->folderPath();
    const QString name = button->objectName();
    if (name == u"btFolderUp") {
        QDir folder(path);
        if (folder.cdUp())
            setPath(folder.absolutePath());
    } else if (name == u"btNewFolder") {
        NewFolderClick(path);
    } else if (name == u"btIcon" || name == u"btSmallIcon" || name == u"btList"
               || name == u"btReport") {
        using Style = ShellList::ViewStyle;
        m_shellList->setViewStyle(name == u"btIcon"        ? Style::Icon
                                  : name == u"btSmallIcon" ? Style::SmallIcon
                                  : name == u"btList"      ? Style::List
                                                           : Style::Report);
        setPath(path);
    } else if (name == u"btRefresh") {
        refreshTree();
        m_shellList->refresh();
    } else if (name == u"btExtern") {
        ShellOpen(path, QString());
    }
}

void TExplorer::NewFolderClick(const QString &path)
{
    const QString parent = path.endsWith(u'/') ? path : path + u'/';
    QString name;
    if (!interaction().inputText(QStringLiteral("New Folder"), parent, name) || name.isEmpty())
        return;
    // A folder that cannot be created is not reported.
    createNestedFolder(parent, name);
}

void TExplorer::ShellListClick()
{
    const QString name = m_shellList->selectedName();
    if (name.isEmpty())
        return;
    m_itemName->setText(itemPath(m_shellList->folderPath(), name));
    if (m_shellList->viewStyle() != ShellList::ViewStyle::Report)
        m_shellList->refresh();
}

void TExplorer::lCloseClick()
{
    const int width = toggledPanelWidth(m_panelLx->width(), m_panelL->width());
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    m_splitter->setSizes({width, qMax(0, total - width)});
}

bool TExplorer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lClose && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        lCloseClick();
        return true;
    }
    if (m_shellFolder && (watched == m_shellFolder || watched == m_shellFolder->lineEdit())
        && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            setPath(m_shellFolder->currentText());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
