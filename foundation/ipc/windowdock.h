#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// Hosts the top-level window of another program inside a panel: the window
// becomes a borderless child of the panel, follows its size, gets the
// keyboard focus with the panel and can float out as a top-level window of
// its own and come back. The window is in the save-set of Qt's connection, so
// it survives when this program is killed; when the dock goes normally it
// lets the window go to the root first, since destroying the panel's native
// window would destroy the window with it.
class WindowDock : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    enum class State { Empty, Docked, Floating };

    // The panel gets a native window of its own.
    explicit WindowDock(QWidget *panel);
    ~WindowDock() override;

    // The dock of a panel, made on first use.
    static WindowDock *of(QWidget *panel);

    QWidget *panel() const { return m_panel; }
    WId window() const { return m_window; }
    State state() const { return m_state; }

    // Takes `window` (of another process) into the panel, replacing the window
    // held before; false when it does not exist.
    bool dock(WId window);
    // Brings a floating window back into the panel.
    bool redock();
    // Makes the held window a top-level window at `position` with the panel's size.
    void floatOut(const QPoint &position = QPoint(20, 20));
    // Places the docked window at the panel's top-left corner with its size.
    void fit();
    // Asks the program to close the held window and forgets it once it went;
    // true when no window is held any more.
    bool closeWindow(int timeoutMs = 3000);
    // Lets go of the held window: a docked one becomes a top-level window
    // again where it is on the screen. A window manager that is just taking
    // such a window over may lose track of it when it dies at once, so
    // programs are best closed while docked.
    void release();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    // The held window was destroyed by its program.
    void windowDestroyed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reparent(WId parent, const QPoint &position, const QSize &size, bool map = true);
    QSize panelSize() const;
    void forget();

    void watchAncestors();
    void notifyPosition();
    // Gives the docked window the input focus while the panel has it.
    void handOverFocus();

    QPointer<QWidget> m_panel;
    QList<QPointer<QWidget>> m_watched;
    QTimer m_positionTimer;
    WId m_window = 0;
    State m_state = State::Empty;
};
