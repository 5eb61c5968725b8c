#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// A progress window for long work in the user-interface thread. It appears
// only when the work lasts longer than ShowDelay, blocks the other windows of
// the application while letting the work go on, and offers "Abort", which the
// work reads through Terminated() whenever it processes pending events.
// "Background Mode" minimises the application; restoring it shows the dialog
// again. Created for one piece of work and not used again after Close().
class TfrmWait : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ShowDelay = 500;

    explicit TfrmWait(QWidget *parent = nullptr);
    ~TfrmWait() override;

    // Sets the message and starts the delay; the dialog shows when it ends,
    // unless the work has closed it first.
    void Show(const QString &text);
    // The delay's end, which a caller may also bring forward: shows the
    // dialog when it is not closed and the work is not past half its range,
    // then processes pending events.
    void ShowFormOnTimer();
    // Hides the dialog, gives the other windows back and restores a
    // minimised application.
    void Close();
    bool Terminated() const { return m_terminated; }
    bool IsShown() const { return m_isShown; }
    bool IsClosed() const { return m_isClosed; }
    void setBackgroundModeAvailable(bool available);

    QLabel *lMessage;
    QProgressBar *pb;
    QPushButton *btnCancel;
    QPushButton *btnBgMode;
    QTimer *ShowTimer;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape and the window's close button only abort, like "Abort".
    void reject() override;

private:
    void btnCancelClick();
    void btnBgModeClick();
    void releaseWindows();
    void stopWatchingRestore();

    // The windows disabled while the dialog is up.
    QList<QPointer<QWidget>> m_windowList;
    QPointer<QWidget> m_activeWindow;
    // The application windows minimised by "Background Mode".
    QList<QPointer<QWidget>> m_minimised;
    bool m_isShown = false;
    bool m_isClosed = false;
    bool m_terminated = false;
};
