#include "launcher/webhost.h"

#include "foundation/folders.h"
#include "foundation/ipc/responsiveness.h"
#include "foundation/ipc/sendmsg.h"
#include "foundation/ipc/windowdock.h"
#include "foundation/ipc/windowfinder.h"
#include "foundation/ipc/windowspec.h"
#include "foundation/messages.h"
#include "foundation/siteaddresses.h"
#include "foundation/widgets/guarded.h"
#include "web/rules/webcommands.h"
#include "web/webendpoints.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// The web engine needs a moment to bring up its first window on a busy machine.
constexpr int WindowPolls = 100;
constexpr int WindowPollMs = 100;

} // namespace

TWebHost::TWebHost(const QString &program, QWidget *parent)
    : QWidget(parent),
      m_program(program),
      m_panel(new QWidget(this)),
      m_notice(new QWidget(this)),
      m_noticeText(new QLabel(m_notice)),
      m_restart(new QPushButton(QStringLiteral("Webseite neu &starten"), m_notice))
{
    setObjectName(QStringLiteral("WebForm"));
    setWindowTitle(QStringLiteral("Web"));
    m_panel->setObjectName(QStringLiteral("WebPanel"));
    m_restart->setObjectName(QStringLiteral("btRestartWeb"));
    m_noticeText->setWordWrap(true);
    auto *noticeLayout = new QHBoxLayout(m_notice);
    noticeLayout->addWidget(m_noticeText, 1);
    noticeLayout->addWidget(m_restart);
    m_notice->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_notice);
    layout->addWidget(m_panel, 1);
    m_dock = WindowDock::of(m_panel);
    connect(m_restart, &QPushButton::clicked, this, Guarded([this] { ensureRunning(); }));
}

TWebHost::~TWebHost()
{
    m_closing = true;
    if (m_dock->window())
        m_dock->closeWindow(IsWindowResponsive(m_dock->window()) ? 3000 : 100);
    if (m_process) {
        m_process->disconnect(this);
        if (!m_process->waitForFinished(2000))
            m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void TWebHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Not inside the show: starting waits for the window in an event loop.
    QTimer::singleShot(0, this, Guarded([this] {
        if (isVisible())
            ensureRunning();
    }));
}

WId TWebHost::webWindow() const
{
    return m_dock->window();
}

qint64 TWebHost::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void TWebHost::showNotice(const QString &text)
{
    m_noticeText->setText(text);
    m_notice->show();
}

bool TWebHost::ensureRunning()
{
    if (m_starting || (m_process && m_process->state() != QProcess::NotRunning && m_dock->window()))
        return true;
    m_starting = true;
    const bool started = start();
    m_starting = false;
    const QList<QPair<qint32, QString>> waiting = std::exchange(m_waiting, {});
    if (started) {
        for (const auto &[command, text] : waiting)
            send(command, text);
    }
    return started;
}

bool TWebHost::start()
{
    if (!QFileInfo(m_program).isExecutable()) {
        const QString text = QStringLiteral("Die Webseite kann nicht gezeigt werden: das Programm %1 fehlt.").arg(m_program);
        showNotice(text);
        ShowMsg(text, QStringLiteral("w"), LineMarks::Keep);
        return false;
    }
    const QString title = WebCommand::windowTitle(QCoreApplication::applicationPid());
    // The program may end while its window is awaited in an event loop.
    const QPointer<QProcess> process = new QProcess(this);
    process->setProgram(m_program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("Velmora_Portable"), QString::number(qMax(0, PortableMode())));
    process->setProcessEnvironment(environment);
    process->setArguments({QStringLiteral("--window-name"), title});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, &QProcess::finished, this, [this, ended = process.data()] {
        ended->deleteLater();
        if (ended == m_process)
            programEnded();
    });
    m_process = process;
    process->start();
    if (!process->waitForStarted(5000)) {
        const QString text = QStringLiteral("Die Webseite kann nicht gezeigt werden: %1 startet nicht.").arg(m_program);
        showNotice(text);
        ShowMsg(text, QStringLiteral("w"), LineMarks::Keep);
        return false;
    }
    const WId window = waitForTopLevelWindow(WindowSpec(WebCommand::windowClass(), title), WindowPolls, WindowPollMs);
    if (!process || process != m_process)
        return false;   // it ended meanwhile, which was said
    if (!window || !m_dock->dock(window)) {
        const QString text = QStringLiteral("Die Webseite zeigt kein Fenster; das Programm %1 wird beendet.").arg(m_program);
        m_process = nullptr;
        process->kill();
        showNotice(text);
        ShowMsg(text, QStringLiteral("w"), LineMarks::Keep);
        return false;
    }
    m_notice->hide();
    m_dock->fit();
    // The links are the launcher's, as its settings have them.
    if (!SendCopyData(window, WebCommand::LinkList, defaultLinkList().join(u'\n')))
        sayUnanswered();
    return true;
}

void TWebHost::sayUnanswered()
{
    const QString problem = QStringLiteral("Die Webseite antwortet nicht.");
    showNotice(problem);
    ShowMsg(problem, QStringLiteral("w"));
}

void TWebHost::programEnded()
{
    m_process = nullptr;
    if (m_closing)
        return;
    const QString text = QStringLiteral("Die Webseite wurde unerwartet beendet. Ein Klick auf \"Webseite neu starten\" "
                                        "oder eine Internet-Schaltfläche startet sie wieder.");
    showNotice(text);
    ShowMsg(text, QStringLiteral("w"));
}

bool TWebHost::send(qint32 command, const QString &text)
{
    if (m_starting) {
        m_waiting.append({command, text});
        return true;
    }
    if (!ensureRunning())
        return false;
    if (SendCopyData(m_dock->window(), command, text))
        return true;
    sayUnanswered();
    return false;
}

void TWebHost::go(const QString &url)
{
    if (url.isEmpty())
        ensureRunning();
    else
        send(WebCommand::Go, url);
}

void TWebHost::HomePageRequest()
{
    if (m_dock->window())
        send(WebCommand::Home, SiteAddresses::homepage());
}
