#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QTimer;

// The start-up splash. It closes itself at the first tick of its 100 ms
// timer that finds the main window or a modal dialog visible, and deletes
// itself on closing.
class TStart : public QDialog
{
    Q_OBJECT

public:
    explicit TStart(QWidget *parent = nullptr);
    ~TStart() override;

    QLabel *lTitel() const { return m_title; }
    QLabel *lInfo() const { return m_info; }
    QProgressBar *pBar() const { return m_bar; }
    QTimer *Timer1() const { return m_timer; }

private:
    void Timer1Timer();

    QLabel *m_title;
    QLabel *m_info;
    QProgressBar *m_bar;
    QTimer *m_timer;
};

// The splash while it exists; none before ShowSplash and after it closed.
TStart *Start();
// Creates the splash once (later calls reuse it) and shows text in it.
void ShowSplash(const QString &text = QString());
// Shows text in the splash while it is visible.
void SplashInfo(const QString &text);
