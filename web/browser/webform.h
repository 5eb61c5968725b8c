#pragma once

#include "web/rules/webhistory.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class LinkBar;
class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWebEngineView;

// A small web browser page: navigation bar, address box with its list of
// visited addresses, link bar, web view and a status bar with the progress.
// It works docked as a child widget and as a top-level window. The web engine
// starts on first use (the first show or navigation), not with the page.
class TWebForm : public QWidget
{
    Q_OBJECT

public:
    explicit TWebForm(QWidget *parent = nullptr);
    ~TWebForm() override;

    // Goes to url unless the address box already shows it; noRef 1 skips when
    // url occurs in the box's text, 2 when it equals the text (both ignoring
    // case), any other value always goes. An empty url does nothing.
    void go(const QString &url, int noRef);

    QToolButton *AddLink(const QString &n, const QString &url, int ImgIdx);
    void AddLinkList(const QStringList &st, bool del);
    // The same with the default link list.
    void AddLinkList(bool del);
    void DelLink(const QString &n);

    // Navigates to the address box's text and files it in the box's list.
    void FindAddress();
    // Shows the product homepage, or the one given.
    void HomePageRequest(const QString &homepage = QString());

    const WebHistory &history() const { return m_history; }
    const QStringList &linkList() const { return m_linkList; }
    QComboBox *addressBox() const { return m_addr; }
    LinkBar *linkBar() const { return m_linkBar; }
    QString statusText() const;
    QAction *backAction() const { return m_back; }
    QAction *forwardAction() const { return m_forward; }
    // The web view, started when it is first needed.
    QWebEngineView *web();

Q_SIGNALS:
    // "&About..." of the (hidden) help menu; the program shows its about box.
    void aboutRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    QWidget *buildCoolBar();
    void navigate(const QString &address);
    void webBeforeNavigate2(const QString &address);
    void webProgressChange(int progress, int maximum);
    void updateActions();
    void BackClick();
    void ForwardClick();
    void StopClick();
    void RefreshClick();
    void saveClick();
    void printClick();

    WebHistory m_history;
    QStringList m_linkList;
    bool m_updateCombo = false;

    QToolBar *m_navigation = nullptr;
    QComboBox *m_addr = nullptr;
    LinkBar *m_linkBar = nullptr;
    QWidget *m_coolBar = nullptr;
    QWidget *m_webArea = nullptr;
    QWebEngineView *m_web = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusPanel = nullptr;
    std::unique_ptr<QPrinter> m_printer;

    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QAction *m_stop = nullptr;
    QAction *m_refresh = nullptr;
    QAction *m_print = nullptr;
    QAction *m_save = nullptr;
    QAction *m_exit = nullptr;
};
