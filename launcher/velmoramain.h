#pragma once

#include "launcher/apphost.h"
#include "launcher/buttonaction.h"
#include "launcher/buttonlist.h"
#include "launcher/modulepages.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class CatBt;
class QAction;
class QLabel;

// The launcher's main window: the button bar on the left, the client panel
// PanelC on the right into which each button docks a module page, and the
// main menu. Loading the button file, the environment for started programs
// and the stored placement happen on construction (FormCreate); the bar is
// rebuilt each time the window is shown.
class TVelmoraMain : public QMainWindow
{
    Q_OBJECT

public:
    // The light blue of the application's forms.
    static QColor formColor() { return QColor(166, 202, 240); }

    // programFolder holds the button file and the bin/ folder of foreign
    // programs; pages and services name what the bar's buttons reach.
    explicit TVelmoraMain(const QString &programFolder, QWidget *parent = nullptr);
    explicit TVelmoraMain(QWidget *parent = nullptr);
    ~TVelmoraMain() override;

    ModulePages &pages() { return m_pages; }
    ModuleServices &services() { return m_services; }

    const QList<AppHost *> &AppObj() const { return m_appObj; }
    QWidget *LastForm() const { return m_lastForm; }
    QString ActName() const { return m_actName; }
    QString LastName() const { return m_lastName; }
    QString DocPath() const { return m_docPath; }
    const ButtonList &btList() const { return m_btList; }

    CatBt *catBt() const { return m_catBt; }
    QWidget *PanelT() const { return m_panelT; }
    QWidget *PanelB() const { return m_panelB; }
    QWidget *PanelC() const { return m_panelC; }

    QAction *acExit() const { return m_acExit; }
    QAction *acGuide() const { return m_acGuide; }
    QAction *acHome() const { return m_acHome; }
    QAction *acSupport() const { return m_acSupport; }
    QAction *acShop() const { return m_acShop; }
    QAction *acUpdate() const { return m_acUpdate; }
    QAction *acInfo() const { return m_acInfo; }

    // Builds the bar from btList.
    void CreateButton();
    // The bar's click: closes the page shown and carries out the button's
    // action; a button's hint is its action identifier.
    void CatBtButtonClicked(int category, int button);
    // Clicks the first button with action identifier id; false when none.
    bool clickButton(const QString &id);
    void acClick(QAction *sender);
    void showUserGuide();

    // A program name as a button line gives it: empty stays empty, paths and
    // "@" targets stay as they are, other names are looked up in bin/.
    QString getAppFile(const QString &n, bool chkExists) const;
    // The host form named n: "-" closes its program, empty only looks it up,
    // anything else creates the host when needed and runs app in it.
    AppHost *getAppForm(const QString &n, const QString &app);
    int AppSendText(const QString &n, const QString &msg);

    // Docks f into PanelC for "c", into PanelB otherwise; PanelB shows
    // exactly for "b".
    void Form2Panel(QWidget *f, const QString &p);
    // Refreshes the running mark " *" of the buttons with identifier s
    // (empty: LastName; "*": every button, which clears every mark).
    void setBtState(const QString &s = QString());
    // False when a page refused to close; it stays docked then.
    bool CloseAllForms();
    // Closes every foreign program and both databases, clears every mark.
    void CloseAllDB();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    void receiveMessages();
    void FormCreate();
    void FormShow();
    void FormClose();
    void loadButtons();
    void dispatch(const QString &id, const QString &caption);
    void dockPage(ButtonAction action, const QString &parameter, const QString &caption);
    QWidget *pageFor(ButtonAction action, const QString &caption);
    void AppFormAct(AppHost &host, const QString &what);
    void openApp(const QString &id, const QString &parameters, const QString &caption);

    QString m_programFolder;
    ModulePages m_pages;
    ModuleServices m_services;
    ButtonList m_btList;
    QList<AppHost *> m_appObj;
    QHash<QString, QPointer<QWidget>> m_placeholders;
    QPointer<QWidget> m_lastForm;
    QString m_actName;
    QString m_lastName;
    QString m_docPath;

    CatBt *m_catBt = nullptr;
    QWidget *m_panelT = nullptr;
    QWidget *m_panelB = nullptr;
    QWidget *m_panelC = nullptr;
    QLabel *m_status = nullptr;
    QAction *m_acExit = nullptr;
    QAction *m_acGuide = nullptr;
    QAction *m_acHome = nullptr;
    QAction *m_acSupport = nullptr;
    QAction *m_acShop = nullptr;
    QAction *m_acUpdate = nullptr;
    QAction *m_acInfo = nullptr;
};

// The main window while it exists.
TVelmoraMain *VelmoraMain();
