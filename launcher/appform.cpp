#include "launcher/appform.h"

#include "foundation/folders.h"
#include "foundation/ipc/findorstartwindow.h"
#include "foundation/ipc/responsiveness.h"
#include "foundation/ipc/sendmsg.h"
#include "foundation/ipc/windowdock.h"
#include "foundation/ipc/windowfinder.h"
#include "foundation/texts.h"
#include "foundation/widgets/dockform.h"
#include "foundation/widgets/guarded.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The program file a command line runs: its first word.
bool programExists(const QString &program)
{
    const QStringList words = QProcess::splitCommand(program);
    return !words.isEmpty() && QFileInfo(words.first()).isFile();
}

bool isPath(const QString &program)
{
    return program.contains(u'\\') || program.contains(u'/');
}

} // namespace

TAppForm::TAppForm(QWidget *parent) : AppHost(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_panelTop = new QWidget;
    m_panelTop->setObjectName(QStringLiteral("PanelTop"));
    m_panelTop->setFixedHeight(29);
    auto *strip = new QHBoxLayout(m_panelTop);
    strip->setContentsMargins(2, 2, 2, 2);
    m_btShow = new QPushButton(QStringLiteral("Show"));
    m_btShow->setObjectName(QStringLiteral("btShow"));
    m_btClose = new QPushButton(QStringLiteral("Close"));
    m_btClose->setObjectName(QStringLiteral("btClose"));
    strip->addWidget(m_btShow);
    strip->addWidget(m_btClose);
    strip->addStretch();
    m_panelClient = new QWidget;
    m_panelClient->setObjectName(QStringLiteral("PanelClient"));
    layout->addWidget(m_panelTop);
    layout->addWidget(m_panelClient, 1);
    m_dock = WindowDock::of(m_panelClient);
    // A program may end long after it was asked to: its mark goes with its window.
    connect(m_dock, &WindowDock::windowDestroyed, this, [this] { tell(QStringLiteral("close")); });
    connect(m_btShow, &QPushButton::clicked, this, Guarded([this] { btShowClick(); }));
    connect(m_btClose, &QPushButton::clicked, this, Guarded([this] { btCloseClick(); }));
}

// Closed while still docked: a window let go first and closed at once may
// be lost by the window manager that is just taking it over. Nobody is told:
// the launcher may be freeing its host forms.
TAppForm::~TAppForm()
{
    setAct({});
    CloseApp();
}

WId TAppForm::AppHwd() const
{
    return m_dock->window();
}

bool TAppForm::AppSelf() const
{
    return m_dock->state() == WindowDock::State::Floating;
}

void TAppForm::exec(const QString &app)
{
    if (!app.isEmpty()) {
        QString program = app;
        const QString specification = CutItem(program, QStringLiteral(","));
        if (!program.isEmpty() && !isPath(program) && !program.startsWith(u'@'))
            program = ProgramFolder() + QStringLiteral("app/") + program;
        if (specification != m_appClass || program != m_appLink) {
            CloseApp();
            m_appClass = specification;
            m_appLink = program;
        }
    }
    // A window that does not answer stays: its program may be busy or
    // stopped, and a second copy would only stand beside it. The dock lets
    // go of windows that are destroyed.
    if (m_appClass.isEmpty()
        || (!m_appLink.isEmpty() && !m_appLink.startsWith(u'@') && !programExists(m_appLink)))
        return;
    if (panel())
        DockForm(this, panel());
    if (!AppHwd()) {
        FindOrStartWindow(m_appClass, m_panelClient, m_appLink);
        TrayHide();
        fitRepeatedly();
    }
    tell(QStringLiteral("open"));
}

// A program may still settle its window's size after showing it.
void TAppForm::fitRepeatedly()
{
    for (int i = 0; i < 4; ++i) {
        waitProcessingEvents(100);
        m_dock->fit();
    }
}

bool TAppForm::CloseApp()
{
    if (!AppHwd())
        return true;
    // A hung program cannot answer; it is let go and forgotten.
    if (!m_dock->closeWindow(Idle() ? 3000 : 100) && !Idle())
        m_dock->release();
    QApplication::processEvents();
    tell(QStringLiteral("close"));
    return AppHwd() == 0;
}

bool TAppForm::Idle()
{
    return IsWindowResponsive(AppHwd());
}

int TAppForm::SendText(const QString &text)
{
    return AppHwd() ? SendTextToWindow(AppHwd(), text, WindowMessage::CopyData, 0) : 0;
}

void TAppForm::btShowClick()
{
    if (!Idle()) {
        exec(QString());
    } else if (AppSelf()) {
        m_dock->redock();
    } else {
        m_dock->floatOut(QPoint(20, 20));
    }
}

void TAppForm::btCloseClick()
{
    CloseApp();
}
