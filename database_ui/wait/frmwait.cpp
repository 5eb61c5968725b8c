#include "database_ui/wait/frmwait.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmWait::TfrmWait(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"frmWait"_s);
    setWindowTitle(u"Please Wait..."_s);
    setCursor(Qt::WaitCursor);

    lMessage = new QLabel(u"Wait..."_s, this);
    lMessage->setObjectName(u"lMessage"_s);
    lMessage->setAlignment(Qt::AlignCenter);
    lMessage->setWordWrap(true);
    pb = new QProgressBar(this);
    pb->setObjectName(u"pb"_s);
    pb->setRange(0, 100);
    pb->setValue(0);
    pb->setTextVisible(false);
    btnCancel = new QPushButton(u"Abort"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setDefault(true);
    btnCancel->setCursor(Qt::ArrowCursor);
    btnBgMode = new QPushButton(u"Background Mode"_s, this);
    btnBgMode->setObjectName(u"btnBgMode"_s);
    btnBgMode->setCursor(Qt::ArrowCursor);
    ShowTimer = new QTimer(this);
    ShowTimer->setObjectName(u"ShowTimer"_s);
    ShowTimer->setInterval(ShowDelay);
    ShowTimer->setSingleShot(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBgMode);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lMessage);
    layout->addWidget(pb);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    connect(btnCancel, &QPushButton::clicked, this, &TfrmWait::btnCancelClick);
    connect(btnBgMode, &QPushButton::clicked, this, &TfrmWait::btnBgModeClick);
    connect(ShowTimer, &QTimer::timeout, this, &TfrmWait::ShowFormOnTimer);
}

TfrmWait::~TfrmWait()
{
    stopWatchingRestore();
    releaseWindows();
}

void TfrmWait::setBackgroundModeAvailable(bool available)
{
    btnBgMode->setVisible(available);
}

void TfrmWait::Show(const QString &text)
{
    lMessage->setText(text);
    m_terminated = false;
    btnCancel->setFocus();
    m_isShown = false;
    m_isClosed = false;
    ShowTimer->start();
}

void TfrmWait::ShowFormOnTimer()
{
    ShowTimer->stop();
    // Work that is past half its way will soon be done; a dialog now would only flicker.
    const bool pastHalf = pb->value() - pb->minimum() > (pb->maximum() - pb->minimum()) / 2;
    if (!m_isClosed && !pastHalf) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            adjustSize();
            move(screen->availableGeometry().center() - rect().center());
        }
        show();
        raise();
        activateWindow();
    }
    QCoreApplication::processEvents();
}

void TfrmWait::showEvent(QShowEvent *event)
{
    ShowTimer->stop();
    if (!m_isShown) {
        m_activeWindow = QApplication::activeWindow();
        // As a modal dialog would, but the work goes on in the caller's loop.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (window != this && window->isEnabled() && !window->isHidden()) {
                window->setEnabled(false);
                m_windowList.append(window);
            }
        }
        m_isShown = true;
    }
    QDialog::showEvent(event);
}

void TfrmWait::hideEvent(QHideEvent *event)
{
    ShowTimer->stop();
    if (m_isShown) {
        releaseWindows();
        if (m_activeWindow)
            m_activeWindow->activateWindow();
        m_isShown = false;
    }
    QDialog::hideEvent(event);
}

void TfrmWait::releaseWindows()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windowList)) {
        if (window)
            window->setEnabled(true);
    }
    m_windowList.clear();
}

void TfrmWait::Close()
{
    stopWatchingRestore();
    hide();
    for (const QPointer<QWidget> &window : std::as_const(m_minimised)) {
        if (window && window->isMinimized())
            window->showNormal();
    }
    m_minimised.clear();
    m_isClosed = true;
    ShowTimer->stop();
    QDialog::close();
}

void TfrmWait::reject()
{
    btnCancelClick();
}

void TfrmWait::btnCancelClick()
{
    m_terminated = true;
}

void TfrmWait::btnBgModeClick()
{
    hide();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window == this || window->isHidden() || window->isMinimized())
            continue;
        m_minimised.append(window);
        window->installEventFilter(this);
        window->showMinimized();
    }
}

bool TfrmWait::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        auto *window = qobject_cast<QWidget *>(watched);
        if (window && !window->isMinimized() && m_minimised.contains(window)) {
            stopWatchingRestore();
            m_minimised.clear();
            Show(lMessage->text());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmWait::stopWatchingRestore()
{
    for (const QPointer<QWidget> &window : std::as_const(m_minimised)) {
        if (window)
            window->removeEventFilter(this);
    }
}
