#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// A host form for one foreign program whose top-level window is docked into
// it. Its object name is the action identifier of its button. The launcher
// owns its host forms; destroying one closes its program.
class AppHost : public QWidget
{
    Q_OBJECT

public:
    // Told "open" and "close" after the program window came or went.
    using Act = std::function<void(AppHost &host, const QString &what)>;

    using QWidget::QWidget;

    // Takes a new "window specification,program" pair, or none, and shows
    // the program docked into panel().
    virtual void exec(const QString &app) = 0;
    // Asks the program to close; true when no program window remains.
    virtual bool CloseApp() = 0;
    // Whether the program window exists and answers.
    virtual bool Idle() = 0;
    // Sends a text to the program window; 0 when none is held.
    virtual int SendText(const QString &text) = 0;

    QWidget *panel() const { return m_panel; }
    void setPanel(QWidget *panel) { m_panel = panel; }
    void setAct(Act act) { m_act = std::move(act); }

protected:
    void tell(const QString &what)
    {
        if (m_act)
            m_act(*this, what);
    }

private:
    QWidget *m_panel = nullptr;
    Act m_act;
};

// Builds the host form for a foreign program; none is installed until the
// hosting layer is linked in.
using AppHostFactory = std::function<AppHost *()>;
