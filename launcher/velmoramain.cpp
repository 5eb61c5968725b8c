#include "launcher/velmoramain.h"

#include "foundation/error.h"
#include "foundation/folders.h"
#include "foundation/ipc/messagereceiver.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/widgets/formplacement.h"
#include "foundation/widgets/shellopen.h"
#include "foundation/widgets/userguide.h"
#include "foundation/widgets/guarded.h"
#include "launcher/about/aboutbox.h"
#include "foundation/widgets/applycolor.h"
#include "launcher/catbt.h"
#include "foundation/widgets/dockform.h"
#include "launcher/launcherforms.h"
#include "launcher/pages.h"
#include "foundation/siteaddresses.h"
#include "launcher/about/updatecheck.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QShowEvent>
#include <QUrl>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPointer<TVelmoraMain> &mainWindow()
{
    static QPointer<TVelmoraMain> window;
    return window;
}

// The hot-track colour of links and hovered items in the default desktop
// scheme the forms were designed for.
const QColor kHotLight(0, 102, 204);

// The client panel shows the program's name while no page covers it.
class ClientPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(40);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(kHotLight);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Velmora"));
    }
};

// A folder parameter may name one of the program's folders by its
// placeholder, so a shipped button file needs no user-specific paths. A new
// user has no documents or data folder yet: the first button that shows one
// makes it.
QString expandFolderPlaceholder(const QString &parameter)
{
    QString folder = parameter;
    if (parameter == QLatin1String("*"))
        folder = DocFolder();
    else if (parameter == QLatin1String("**"))
        folder = DataFolder();
    else if (parameter == QLatin1String("#p"))
        return ProgramFolder();
    else
        return parameter;
    QDir().mkpath(folder);
    return folder;
}

// The desktop reports what it could not open to standard error only.
void shellOpen(const QString &target)
{
    if (ShellOpen(target) > 32)
        return;
    ShowError(u"„" + target
                  + u"“ lässt sich nicht öffnen: Es fehlt, oder auf diesem Rechner ist kein Programm "
                    u"dafür eingerichtet (etwa ein E-Mail-Programm oder ein Dateimanager).",
              LineMarks::Keep);
}

QString unmarked(const QString &caption)
{
    return RemoveAll(caption, QStringLiteral(" *"));
}

// Host form names become object names that other parts look up; the same
// rule as for identifiers keeps them unambiguous. Letters and digits are
// those of any script, so "acApp_Bücher" is a name.
bool isComponentName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[\\p{L}_][\\p{L}\\p{Nd}_]*$"));
    return pattern.match(name).hasMatch();
}

} // namespace

TVelmoraMain *VelmoraMain()
{
    return mainWindow();
}

TVelmoraMain::TVelmoraMain(QWidget *parent)
    : TVelmoraMain(ProgramFolder(), parent)
{
}

TVelmoraMain::TVelmoraMain(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent), m_programFolder(programFolder)
{
    if (!m_programFolder.isEmpty() && !m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder += QLatin1Char('/');
    mainWindow() = this;
    if (!MainForm())
        SetMainForm(this);
    setObjectName(QStringLiteral("VelmoraMain"));
    setWindowTitle(QStringLiteral("Velmora"));
    buildControls();
    buildMenu();
    // The designed client area; a stored placement overrides it.
    resize(784, 544 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    m_services.programFolder = m_programFolder;
    m_services.dockPage = [this](ButtonAction action, const QString &parameter) {
        dockPage(action, parameter, QString());
    };
    RegisterModules(m_pages, m_services);
    receiveMessages();
    FormCreate();
}

// Any program can show a line here: a copy-data text sent to this window
// appears as an information message, as it was sent: it is outside input,
// so its "/n" marks stay. The go-home request is meant for the web page,
// which has no native window of its own while it is docked.
void TVelmoraMain::receiveMessages()
{
    auto *receiver = new MessageReceiver(this, this);
    receiver->setHandled({WindowMessage::CopyData, WindowMessage::HomePage});
    connect(receiver, &MessageReceiver::messageReceived, this,
            [this](const WindowMessage &message, const QString &text) {
                RunGuarded([&] {
                    if (message.message == WindowMessage::HomePage) {
                        if (m_services.homePageRequest)
                            m_services.homePageRequest();
                    } else {
                        ShowMsg(text, QStringLiteral("i"), LineMarks::Keep);
                    }
                });
            });
}

TVelmoraMain::~TVelmoraMain()
{
    qDeleteAll(m_appObj);
    m_appObj.clear();
    m_pages.destroyPages();
}

void TVelmoraMain::buildControls()
{
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setChildrenCollapsible(false);
    m_catBt = new CatBt(splitter);
    m_catBt->setObjectName(QStringLiteral("CatBt"));
    m_catBt->setMinimumWidth(100);
    connect(m_catBt, &CatBt::buttonClicked, this, &TVelmoraMain::CatBtButtonClicked);

    auto *panelx = new QWidget(splitter);
    panelx->setObjectName(QStringLiteral("Panelx"));
    auto *layout = new QVBoxLayout(panelx);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_panelT = new QWidget(panelx);
    m_panelT->setObjectName(QStringLiteral("PanelT"));
    m_panelT->setFixedHeight(71);
    m_panelT->hide();
    m_panelC = new ClientPanel(panelx);
    m_panelC->setObjectName(QStringLiteral("PanelC"));
    m_panelB = new QWidget(panelx);
    m_panelB->setObjectName(QStringLiteral("PanelB"));
    m_panelB->setFixedHeight(87);
    m_panelB->hide();
    layout->addWidget(m_panelT);
    layout->addWidget(m_panelC, 1);
    layout->addWidget(m_panelB);

    splitter->addWidget(m_catBt);
    splitter->addWidget(panelx);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({159, 784 - 159});
    setCentralWidget(splitter);

    m_status = new QLabel(this);
    m_status->setFixedWidth(50);
    statusBar()->addWidget(m_status);
    statusBar()->setSizeGripEnabled(true);
}

void TVelmoraMain::buildMenu()
{
    auto action = [this](QAction *&member, const QString &name, const QString &caption,
                         const QString &icon, QMenu *menu) {
        member = menu->addAction(QIcon::fromTheme(icon), caption);
        member->setObjectName(name);
        connect(member, &QAction::triggered, this, [this, member] { acClick(member); });
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
    action(m_acExit, QStringLiteral("acExit"), QStringLiteral("Beenden"), QStringLiteral("application-exit"), file);
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    action(m_acGuide, QStringLiteral("acGuide"), QStringLiteral("Benutzerhandbuch"), QStringLiteral("help-browser"),
           help);
    m_acGuide->setShortcut(QKeySequence::HelpContents);
    action(m_acHome, QStringLiteral("acHome"), QStringLiteral("Homepage"), QStringLiteral("go-home"), help);
    action(m_acSupport, QStringLiteral("acSupport"), QStringLiteral("Support"), QStringLiteral("mail-message-new"),
           help);
    action(m_acShop, QStringLiteral("acShop"), QStringLiteral("Online-Shop"), QStringLiteral("internet-web-browser"),
           help);
    help->addSeparator();
    action(m_acUpdate, QStringLiteral("acUpdate"), QStringLiteral("Update prüfen..."), QStringLiteral("view-refresh"),
           help);
    action(m_acInfo, QStringLiteral("acInfo"), QStringLiteral("Info..."), QStringLiteral("dialog-information"), help);
}

void TVelmoraMain::FormCreate()
{
    m_docPath = ReadIniValue(QString(), QStringLiteral("DocPath"), DocFolder());
    SetEnv(QStringLiteral("Velmora_Path"), m_programFolder);
    SetEnv(QStringLiteral("Velmora_Doc"), m_docPath);
    SetEnv(QStringLiteral("Velmora_Dat"), DataFolder());
    // A button file that cannot be read leaves an empty bar, no resolved
    // programs and the designed placement.
    RunGuarded([this] {
        loadButtons();
        FormPlacement(this, false, true);
    });
}

void TVelmoraMain::loadButtons()
{
    if (!QFileInfo::exists(m_programFolder + ButtonFile()))
        SetButtonFile(QStringLiteral("_bt.ini"));
    m_btList.load(m_programFolder + ButtonFile());
    m_btList.resolvePrograms([this](const QString &program) { return getAppFile(program, true); });
}

void TVelmoraMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TVelmoraMain::FormShow()
{
    ApplyColor(formColor());
    CreateButton();
    m_catBt->setFocus();
}

void TVelmoraMain::closeEvent(QCloseEvent *event)
{
    // A page with unsaved changes asks as on its own close, and may keep
    // the launcher open.
    bool pagesClosed = false;
    RunGuarded([this, &pagesClosed] { pagesClosed = CloseAllForms(); });
    if (!pagesClosed) {
        event->ignore();
        return;
    }
    RunGuarded([this] { FormClose(); });
    QMainWindow::closeEvent(event);
}

void TVelmoraMain::FormClose()
{
    CloseAllDB();
    FormPlacement(this, true, true);
}

void TVelmoraMain::CreateButton()
{
    m_catBt->setCategories(m_btList.categories());
}

bool TVelmoraMain::clickButton(const QString &id)
{
    for (int c = 0; c < m_catBt->categoryCount(); ++c) {
        const QList<CatBt::Button> &buttons = m_catBt->category(c).buttons;
        for (int b = 0; b < buttons.size(); ++b) {
            if (buttons.at(b).hint == id) {
                m_catBt->click(c, b);
                return true;
            }
        }
    }
    return false;
}

void TVelmoraMain::CatBtButtonClicked(int category, int button)
{
    const CatBt::Button &item = m_catBt->category(category).buttons.at(button);
    const QString id = item.hint;
    const QString caption = unmarked(item.caption).trimmed();
    RunGuarded([&] { dispatch(id, caption); });
}

void TVelmoraMain::dispatch(const QString &id, const QString &caption)
{
    const QString before = m_lastName;
    m_lastName = m_actName;
    m_actName = id;
    const QString parameters = m_btList.parameters(id);
    const ButtonAction action = ButtonActionOf(id);
    if (action == ButtonAction::ShowTop) {
        m_panelT->show();
        return;
    }
    if (action == ButtonAction::ShowBottom) {
        m_panelB->show();
        return;
    }

    if (!CloseAllForms()) {
        // The page shown stays, and the click is as if it had not been.
        m_actName = m_lastName;
        m_lastName = before;
        return;
    }
    switch (action) {
    case ButtonAction::Exit:
        // Nothing may run after it: the program is ending.
        close();
        return;
    case ButtonAction::CloseAll:
        CloseAllDB();
        break;
    case ButtonAction::CloseApp:
        getAppForm(m_lastName, QStringLiteral("-"));
        m_lastForm = nullptr;
        break;
    case ButtonAction::Addresses:
    case ButtonAction::Articles:
        if (!m_services.openOfficeDb || m_services.openOfficeDb())
            dockPage(action, parameters, caption);
        break;
    case ButtonAction::Explorer:
        m_panelB->hide();
        dockPage(action, expandFolderPlaceholder(parameters), caption);
        break;
    case ButtonAction::Home:
    case ButtonAction::Text:
    case ButtonAction::Rtf:
    case ButtonAction::Web:
        dockPage(action, parameters, caption);
        break;
    case ButtonAction::Shell:
        shellOpen(expandFolderPlaceholder(parameters));
        break;
    case ButtonAction::App:
        openApp(id, parameters, caption);
        break;
    case ButtonAction::None:
    case ButtonAction::ShowTop:
    case ButtonAction::ShowBottom:
        break;
    }
    setBtState(m_lastName);
}

QWidget *TVelmoraMain::pageFor(ButtonAction action, const QString &caption)
{
    const bool fresh = !m_pages.built(action);
    if (QWidget *form = m_pages.form(action)) {
        if (fresh)
            ApplyFormColor(form, formColor());
        return form;
    }
    QPointer<QWidget> &placeholder = m_placeholders[caption];
    if (!placeholder) {
        placeholder = new PlaceholderPage(caption);
        ApplyFormColor(placeholder, formColor());
    }
    return placeholder;
}

void TVelmoraMain::dockPage(ButtonAction action, const QString &parameter,
                            const QString &caption)
{
    QWidget *form = pageFor(action, caption);
    m_pages.prepare(action, parameter);
    DockForm(form, m_panelC);
    m_lastForm = form;
    m_pages.opened(action, parameter);
}

void TVelmoraMain::openApp(const QString &id, const QString &parameters, const QString &caption)
{
    if (!m_services.appHosts) {
        QWidget *form = pageFor(ButtonAction::App, caption);
        DockForm(form, m_panelC);
        m_lastForm = form;
        return;
    }
    getAppForm(id, parameters);
    setBtState(id);
}

void TVelmoraMain::acClick(QAction *sender)
{
    RunGuarded([this, sender] {
        if (sender == m_acExit)
            close();
        else if (sender == m_acGuide)
            showUserGuide();
        else if (sender == m_acHome)
            shellOpen(SiteAddresses::homepage());
        else if (sender == m_acSupport)
            shellOpen(SiteAddresses::support());
        else if (sender == m_acShop)
            shellOpen(SiteAddresses::shop());
        else if (sender == m_acUpdate)
            CheckForUpdate();
        else if (sender == m_acInfo)
            AboutBox()->exec();
    });
}

void TVelmoraMain::showUserGuide()
{
    // The guide reads best in the suite's own web page; a build without it
    // hands the guide to the desktop's browser.
    const QString guide = UserGuideFile(m_programFolder);
    if (!m_pages.has(ButtonAction::Web)) {
        OpenUserGuide(guide);
        return;
    }
    if (UserGuideAvailable(guide))
        dockPage(ButtonAction::Web, QUrl::fromLocalFile(guide).toString(), QStringLiteral("Handbuch"));
}

QString TVelmoraMain::getAppFile(const QString &n, bool chkExists) const
{
    if (n.isEmpty())
        return {};
    if (n.startsWith(QLatin1Char('@')))
        return n;
    if (n.contains(QLatin1Char('\\')) || n.contains(QLatin1Char('/')))
        return QString(n).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString file = m_programFolder + QStringLiteral("bin/") + n;
    if (chkExists && !QFileInfo(file).isFile())
        return {};
    return file;
}

AppHost *TVelmoraMain::getAppForm(const QString &n, const QString &app)
{
    AppHost *host = nullptr;
    for (AppHost *candidate : std::as_const(m_appObj)) {
        if (candidate->objectName() == n) {
            host = candidate;
            break;
        }
    }
    if (app == QLatin1String("-")) {
        if (host) {
            host->CloseApp();
            QApplication::processEvents();
        }
        return nullptr;
    }
    if (app.isEmpty() || !m_services.appHosts)
        return host;
    if (!host) {
        if (!isComponentName(n)) {
            throw VelmoraError(QStringLiteral("„%1“ ist kein gültiger Komponentenname.").arg(n));
        }
        host = m_services.appHosts();
        host->setObjectName(n);
        host->setPanel(m_panelC);
        host->setAct([this](AppHost &form, const QString &what) { AppFormAct(form, what); });
        m_appObj.append(host);
    }
    ApplyFormColor(host, formColor());
    host->exec(app);
    m_lastForm = host;
    return host;
}

void TVelmoraMain::AppFormAct(AppHost &host, const QString &what)
{
    if (what == QLatin1String("open") || what == QLatin1String("close"))
        setBtState(host.objectName());
}

int TVelmoraMain::AppSendText(const QString &n, const QString &msg)
{
    AppHost *host = getAppForm(n, QString());
    return host ? host->SendText(msg) : 0;
}

void TVelmoraMain::Form2Panel(QWidget *f, const QString &p)
{
    DockForm(f, p == QLatin1String("c") ? m_panelC : m_panelB);
    m_panelB->setVisible(p == QLatin1String("b"));
    m_lastForm = f;
}

void TVelmoraMain::setBtState(const QString &s)
{
    const QString id = s.isEmpty() ? m_lastName : s;
    const bool all = id == QLatin1String("*");
    for (int c = m_catBt->categoryCount() - 1; c >= 0; --c) {
        for (int b = int(m_catBt->category(c).buttons.size()) - 1; b >= 0; --b) {
            const CatBt::Button button = m_catBt->category(c).buttons.at(b);
            if (!all && button.hint != id)
                continue;
            AppHost *host = getAppForm(id, QString());
            const QString base = unmarked(button.caption);
            m_catBt->setButtonCaption(c, b, host && host->Idle() ? base + QStringLiteral(" *")
                                                                 : base.trimmed());
        }
    }
}

bool TVelmoraMain::CloseAllForms()
{
    if (!CloseVisibleForms())
        return false;
    m_lastForm = nullptr;
    m_panelT->hide();
    m_panelB->hide();
    return true;
}

void TVelmoraMain::CloseAllDB()
{
    for (AppHost *host : std::as_const(m_appObj))
        host->CloseApp();
    const QList<AppHost *> hosts = m_appObj;
    m_appObj.clear();
    qDeleteAll(hosts);
    if (m_services.closeAddressDb)
        m_services.closeAddressDb();
    if (m_services.closeOfficeDb)
        m_services.closeOfficeDb();
    for (int c = 0; c < m_catBt->categoryCount(); ++c) {
        for (int b = 0; b < m_catBt->category(c).buttons.size(); ++b) {
            const QString caption = m_catBt->category(c).buttons.at(b).caption;
            if (caption.contains(QLatin1Char('*')))
                m_catBt->setButtonCaption(c, b, unmarked(caption).trimmed());
        }
    }
}
