#include "launcher/startform.h"

#include "foundation/folders.h"
#include "foundation/widgets/dockform.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPointer<TStart> &splash()
{
    static QPointer<TStart> instance;
    return instance;
}

} // namespace

TStart::TStart(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowStaysOnTopHint),
      m_title(new QLabel(this)),
      m_info(new QLabel(this)),
      m_bar(new QProgressBar(this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Start"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Please wait..."));
    setFixedSize(375, 122);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(185, 209, 234));
    setPalette(colours);
    setAutoFillBackground(true);

    m_title->setObjectName(QStringLiteral("lTitel"));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(21);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    QPalette navy = m_title->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_title->setPalette(navy);
    m_title->setText(ApplicationTitle());

    m_bar->setObjectName(QStringLiteral("pBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(14);
    auto *loading = new QLabel(QStringLiteral("loading..."), this);
    m_info->setObjectName(QStringLiteral("lInfo"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addWidget(m_title);
    layout->addWidget(m_bar);
    layout->addWidget(loading);
    layout->addWidget(m_info);

    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &TStart::Timer1Timer);
    m_timer->start();
    // Closing ends this splash even before its deferred deletion.
    connect(this, &QDialog::finished, this, [this] {
        if (splash() == this)
            splash() = nullptr;
    });

    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

TStart::~TStart()
{
    if (splash() == this)
        splash() = nullptr;
}

void TStart::Timer1Timer()
{
    if (!isVisible()) {
        m_timer->stop();
        return;
    }
    // Step 5, wrapping round while start-up takes longer.
    m_bar->setValue((m_bar->value() + 5) % (m_bar->maximum() + 5));
    const QWidget *main = MainForm();
    // A message shown during start-up (a missing button file, say) must not
    // lie hidden under a splash that stays on top.
    const QWidget *modal = QApplication::activeModalWidget();
    if ((main && main->isVisible()) || (modal && modal != this))
        close();
}

TStart *Start()
{
    return splash();
}

void ShowSplash(const QString &text)
{
    if (!splash())
        splash() = new TStart;
    QApplication::processEvents();
    if (!text.isEmpty()) {
        SplashInfo(text);
        QApplication::processEvents();
    }
}

void SplashInfo(const QString &text)
{
    if (splash() && splash()->isVisible())
        splash()->lInfo()->setText(text);
}
