#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QProcess;
class QPushButton;
class WindowDock;

// The web page of the launcher: the program velmora-web, started on first
// use, its window docked into this page, and steered by window messages
// (WebCommand). The launcher itself links no web engine. A web program that
// is missing, crashes or hangs is said in German; the next use starts it
// again.
class TWebHost : public QWidget
{
    Q_OBJECT

public:
    // program: the web program's file.
    explicit TWebHost(const QString &program, QWidget *parent = nullptr);
    ~TWebHost() override;

    // Goes to url (noRef as TWebForm::go), starting the program when needed.
    void go(const QString &url);
    void HomePageRequest();

    // The docked window of the web program, 0 while none runs.
    WId webWindow() const;
    qint64 processId() const;

protected:
    // The page shows the web program, started when it does not run.
    void showEvent(QShowEvent *event) override;

private:
    // Starts the program and docks its window when none runs; false when
    // that failed, which was said.
    bool ensureRunning();
    bool start();
    // Sends a WebCommand; false when the program does not answer, which was said.
    bool send(qint32 command, const QString &text);
    void programEnded();
    void sayUnanswered();
    void showNotice(const QString &text);

    QString m_program;
    QWidget *m_panel;
    QWidget *m_notice;
    QLabel *m_noticeText;
    QPushButton *m_restart;
    WindowDock *m_dock;
    QPointer<QProcess> m_process;
    // While the program starts (its window is awaited in an event loop),
    // what is sent waits here.
    bool m_starting = false;
    QList<QPair<qint32, QString>> m_waiting;
    bool m_closing = false;
};
