#include "web/browser/webform.h"

#include "foundation/folders.h"
#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/siteaddresses.h"
#include "foundation/widgets/guarded.h"
#include "web/rules/addressbox.h"
#include "web/linkbar.h"
#include "web/webendpoints.h"
#include "web/browser/webengine.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

TWebForm::TWebForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WebForm"));
    setWindowTitle(QStringLiteral("Web"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QStyle *style = this->style();
    m_back = new QAction(style->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"), this);
    m_forward = new QAction(style->standardIcon(QStyle::SP_ArrowForward),
                            QStringLiteral("Forward"), this);
    m_stop = new QAction(style->standardIcon(QStyle::SP_BrowserStop), QStringLiteral("Stop"), this);
    m_refresh = new QAction(style->standardIcon(QStyle::SP_BrowserReload),
                            QStringLiteral("Refresh"), this);
    m_print = new QAction(QIcon::fromTheme(QStringLiteral("document-print")),
                          QStringLiteral("Print"), this);
    m_save = new QAction(QStringLiteral("Save"), this);
    m_exit = new QAction(QStringLiteral("Exit"), this);
    connect(m_back, &QAction::triggered, this, &TWebForm::BackClick);
    connect(m_forward, &QAction::triggered, this, &TWebForm::ForwardClick);
    connect(m_stop, &QAction::triggered, this, &TWebForm::StopClick);
    connect(m_refresh, &QAction::triggered, this, &TWebForm::RefreshClick);
    connect(m_print, &QAction::triggered, this, Guarded([this] { printClick(); }));
    connect(m_save, &QAction::triggered, this, Guarded([this] { saveClick(); }));
    connect(m_exit, &QAction::triggered, this, &QWidget::close);

    m_coolBar = buildCoolBar();
    buildMenus();
    layout->addWidget(m_coolBar);

    m_webArea = new QWidget(this);
    m_webArea->setObjectName(QStringLiteral("webArea"));
    auto *webLayout = new QVBoxLayout(m_webArea);
    webLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webArea, 1);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusPanel = new QLabel(m_statusBar);
    m_statusBar->addWidget(m_statusPanel, 1);
    layout->addWidget(m_statusBar);

    m_linkList = defaultLinkList();
    AddLinkList(true);
    updateActions();
}

TWebForm::~TWebForm() = default;

QWidget *TWebForm::buildCoolBar()
{
    auto *coolBar = new QWidget(this);
    coolBar->setObjectName(QStringLiteral("CoolBar"));
    auto *grid = new QGridLayout(coolBar);
    grid->setContentsMargins(2, 2, 2, 2);

    m_navigation = new QToolBar(coolBar);
    m_navigation->setObjectName(QStringLiteral("ToolBar"));
    m_navigation->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Only as wide as its buttons, up to "Print".
    m_navigation->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    for (QAction *action : {m_back, m_forward, m_stop, m_refresh, m_print}) {
        action->setToolTip(action->text());
        m_navigation->addAction(action);
    }
    grid->addWidget(m_navigation, 0, 0);

    auto *addressBand = new QLabel(QStringLiteral("Address"), coolBar);
    grid->addWidget(addressBand, 0, 1);
    m_addr = new QComboBox(coolBar);
    m_addr->setObjectName(QStringLiteral("Addr"));
    m_addr->setToolTip(QStringLiteral("URL"));
    m_addr->setEditable(true);
    m_addr->setInsertPolicy(QComboBox::NoInsert);
    m_addr->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A user's key goes to the box, which hands it to its line edit without
    // passing the edit's filters: both are watched.
    m_addr->installEventFilter(this);
    m_addr->lineEdit()->installEventFilter(this);
    connect(m_addr, &QComboBox::activated, this, [this] { FindAddress(); });
    grid->addWidget(m_addr, 0, 2);

    auto *linksBand = new QLabel(QStringLiteral("Links:"), coolBar);
    grid->addWidget(linksBand, 1, 0, Qt::AlignRight);
    m_linkBar = new LinkBar(coolBar);
    connect(m_linkBar, &LinkBar::linkClicked, this, [this](const QString &url) { go(url, 0); });
    grid->addWidget(m_linkBar, 1, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    return coolBar;
}

void TWebForm::buildMenus()
{
    auto *menuBar = new QMenuBar(this);

    QMenu *file = menuBar->addMenu(QStringLiteral("&File"));
    file->addAction(m_save);
    m_save->setVisible(false);
    file->addAction(m_print);
    file->addAction(m_exit);

    QMenu *view = menuBar->addMenu(QStringLiteral("&View"));
    QAction *toolbar = view->addAction(QStringLiteral("&Toolbar"));
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    connect(toolbar, &QAction::toggled, m_coolBar, &QWidget::setVisible);
    QAction *statusBar = view->addAction(QStringLiteral("Status &Bar"));
    statusBar->setCheckable(true);
    statusBar->setChecked(true);
    connect(statusBar, &QAction::toggled, this, [this](bool on) { m_statusBar->setVisible(on); });
    view->addAction(m_stop);
    view->addAction(m_refresh);

    QMenu *goMenu = menuBar->addMenu(QStringLiteral("&Go"));
    goMenu->addAction(m_back);
    goMenu->addAction(m_forward);

    QMenu *help = menuBar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&About..."), this, &TWebForm::aboutRequested);
    help->menuAction()->setVisible(false);

    static_cast<QVBoxLayout *>(layout())->setMenuBar(menuBar);
}

QWebEngineView *TWebForm::web()
{
    if (m_web)
        return m_web;
    prepareWebEngine();
    placeWebData(QWebEngineProfile::defaultProfile());
    m_web = new QWebEngineView(m_webArea);
    m_web->setObjectName(QStringLiteral("web"));
    QWebEnginePage *page = m_web->page();
    m_webArea->layout()->addWidget(m_web);
    // Every load of the main frame starts here, "about:" pages included,
    // which never pass the page's navigation request.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            webBeforeNavigate2(info.url().toString());
    });
    connect(m_web, &QWebEngineView::loadProgress, this,
            [this](int percent) { webProgressChange(percent, 100); });
    connect(m_web, &QWebEngineView::loadFinished, this, [this] { webProgressChange(0, 0); });
    connect(m_web, &QWebEngineView::printFinished, this, [this](bool success) {
        m_printer.reset();
        if (!success)
            ShowError(QStringLiteral("Die Seite konnte nicht gedruckt werden."));
    });
    connect(page->profile(), &QWebEngineProfile::downloadRequested, this,
            [this, page](QWebEngineDownloadRequest *download) {
                if (download->page() != page || !download->isSavePageDownload())
                    return;
                connect(download, &QWebEngineDownloadRequest::stateChanged, this,
                        [download](QWebEngineDownloadRequest::DownloadState state) {
                            if (state != QWebEngineDownloadRequest::DownloadInterrupted)
                                return;
                            ShowError(u"Die Seite konnte nicht gespeichert werden: "
                                      + download->interruptReasonString());
                        });
            });
    return m_web;
}

void TWebForm::go(const QString &url, int noRef)
{
    if (goSkips(m_addr->currentText(), url, goTestFromCode(noRef)))
        return;
    m_addr->setEditText(url);
    FindAddress();
}

QToolButton *TWebForm::AddLink(const QString &n, const QString &url, int ImgIdx)
{
    return m_linkBar->AddLink(n, url, ImgIdx);
}

void TWebForm::AddLinkList(const QStringList &st, bool del)
{
    m_linkBar->AddLinkList(st, del);
}

void TWebForm::AddLinkList(bool del)
{
    m_linkBar->AddLinkList(m_linkList, del);
}

void TWebForm::DelLink(const QString &n)
{
    m_linkBar->DelLink(n);
}

void TWebForm::FindAddress()
{
    m_updateCombo = true;
    navigate(m_addr->currentText());
}

void TWebForm::HomePageRequest(const QString &homepage)
{
    m_addr->setEditText(homepage.isEmpty() ? SiteAddresses::homepage() : homepage);
    FindAddress();
}

QString TWebForm::statusText() const
{
    return m_statusPanel->text();
}

void TWebForm::navigate(const QString &address)
{
    web()->load(QUrl::fromUserInput(address));
}

void TWebForm::webBeforeNavigate2(const QString &address)
{
    m_history.visit(address);
    if (m_updateCombo) {
        m_updateCombo = false;
        QStringList entries;
        for (int i = 0; i < m_addr->count(); ++i)
            entries.append(m_addr->itemText(i));
        fileAddress(entries, address);
        m_addr->clear();
        m_addr->addItems(entries);
    }
    m_addr->setEditText(address);
    m_statusPanel->setText(address);
    updateActions();
}

void TWebForm::webProgressChange(int progress, int maximum)
{
    const QString location = m_web ? m_web->url().toString() : QString();
    m_statusPanel->setText(progressText(progress, maximum, location));
}

void TWebForm::updateActions()
{
    m_back->setEnabled(m_history.canGoBack());
    m_forward->setEnabled(m_history.canGoForward());
}

void TWebForm::BackClick()
{
    if (!m_history.canGoBack())
        return;
    m_addr->setEditText(m_history.backAddress());
    FindAddress();
}

void TWebForm::ForwardClick()
{
    if (!m_history.canGoForward())
        return;
    m_addr->setEditText(m_history.forwardAddress());
    FindAddress();
}

void TWebForm::StopClick()
{
    if (m_web)
        m_web->stop();
}

void TWebForm::RefreshClick()
{
    FindAddress();
}

void TWebForm::saveClick()
{
    Interaction::FileDialog dialog;
    dialog.caption = QStringLiteral("Speichern unter");
    dialog.folder = DocFolder();
    dialog.filter = QStringLiteral("Webarchiv (*.mhtml);;Alle Dateien (*)");
    const QString fileName = interaction().saveFileName(dialog);
    if (!fileName.isEmpty())
        web()->page()->save(fileName);
}

void TWebForm::printClick()
{
    if (m_printer)
        return;
    auto printer = std::make_unique<QPrinter>();
    if (!interaction().choosePrinter(*printer))
        return;
    m_printer = std::move(printer);
    web()->print(m_printer.get());
}

void TWebForm::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::AltModifier) {
        if (event->key() == Qt::Key_Right && m_forward->isEnabled()) {
            ForwardClick();
            return;
        }
        if (event->key() == Qt::Key_Left && m_back->isEnabled()) {
            BackClick();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TWebForm::showEvent(QShowEvent *event)
{
    web();
    QWidget::showEvent(event);
}

bool TWebForm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_addr || watched == m_addr->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FindAddress();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
