#pragma once

#include "launcher/apphost.h"

#include <qwindowdefs.h>

class QPushButton;
class WindowDock;

// The host form of one foreign program: a strip with "Show" and "Close" and
// the panel the program's window is docked into.
class TAppForm : public AppHost
{
    Q_OBJECT

public:
    explicit TAppForm(QWidget *parent = nullptr);
    ~TAppForm() override;

    void exec(const QString &app) override;
    bool CloseApp() override;
    bool Idle() override;
    int SendText(const QString &text) override;
    // The program's task-bar window: a docked X11 window has none, so there
    // is nothing to hide.
    void TrayHide() {}

    WId AppHwd() const;
    QString AppLink() const { return m_appLink; }
    QString AppClass() const { return m_appClass; }
    bool AppSelf() const;
    QWidget *PanelClient() const { return m_panelClient; }

    void btShowClick();
    void btCloseClick();

private:
    void fitRepeatedly();

    QWidget *m_panelTop = nullptr;
    QWidget *m_panelClient = nullptr;
    QPushButton *m_btShow = nullptr;
    QPushButton *m_btClose = nullptr;
    WindowDock *m_dock = nullptr;
    QString m_appLink;
    QString m_appClass;
};
