#include "foundation/folders.h"
#include "foundation/settings.h"
#include "foundation/siteaddresses.h"
#include "httptestserver.h"
#include "scriptedinteraction.h"
#include "web/linkbar.h"
#include "web/webendpoints.h"
#include "web/browser/webform.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// Accepts the print dialog with a PDF file as the printer.
class PdfPrintInteraction final : public Interaction
{
public:
    explicit PdfPrintInteraction(const QString &fileName) : m_fileName(fileName) { setInteraction(this); }
    ~PdfPrintInteraction() override { setInteraction(nullptr); }

    QStringList errors;

    Button message(const QString &text, DialogType type, Buttons) override
    {
        if (type == DialogType::Error)
            errors.append(text);
        return Ok;
    }
    bool inputText(const QString &, const QString &, QString &) override { return false; }
    QString openFileName(const FileDialog &) override { return {}; }
    QStringList openFileNames(const FileDialog &) override { return {}; }
    QString saveFileName(const FileDialog &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
    bool chooseFont(QFont &) override { return false; }
    bool choosePrinter(QPrinter &printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_fileName);
        return true;
    }
    QString clipboardText() override { return {}; }
    void setClipboardText(const QString &) override {}

private:
    QString m_fileName;
};

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// The web page docked into a host widget, as the launcher shows it, with a
// loopback server for its pages.
class WebFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isListening());
        auto *layout = new QVBoxLayout(&m_host);
        m_form = new TWebForm(&m_host);
        layout->addWidget(m_form);
        m_host.resize(900, 650);
        m_host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    }

    // Runs step and waits until the page it starts has loaded.
    void load(const std::function<void()> &step)
    {
        QSignalSpy finished(m_form->web(), &QWebEngineView::loadFinished);
        step();
        ASSERT_TRUE(finished.wait(20000));
    }

    void goTo(const QString &path) { load([&] { m_form->go(m_server.url(path), 0); }); }

    // True when the page starts no navigation for a while.
    bool staysQuiet()
    {
        QSignalSpy started(m_form->web(), &QWebEngineView::loadStarted);
        return !started.wait(500);
    }

    QAction *actionNamed(const QString &text) const
    {
        const QList<QAction *> actions = m_form->findChildren<QAction *>();
        for (QAction *action : actions) {
            if (action->text() == text)
                return action;
        }
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }

    HttpTestServer m_server;
    QWidget m_host;
    TWebForm *m_form = nullptr;
};

} // namespace

TEST(WebFormCreation, EngineStartsOnFirstUseAndDefaultLinksAreThere)
{
    QTemporaryDir data;
    SetDataFolder(data.path() + u'/');
    TWebForm form;
    EXPECT_EQ(form.findChild<QWebEngineView *>(), nullptr);
    EXPECT_EQ(form.history().historyIndex(), -1);
    EXPECT_FALSE(form.backAction()->isEnabled());
    EXPECT_FALSE(form.forwardAction()->isEnabled());

    QStringList links;
    for (const QToolButton *button : form.linkBar()->buttons())
        links.append(button->objectName() + u':' + button->text() + u'=' + button->toolTip());
    EXPECT_EQ(links, QStringList({
                         u"btLink_4:Home=" + SiteAddresses::homepage(),
                         u"btLink_3:Support=" + SiteAddresses::homepage() + u"support",
                         u"btLink_2:Download=" + SiteAddresses::homepage() + u"download",
                         QStringLiteral("btLink_1:Shop=https://shop.velmora.example.invalid/"),
                     }));
    EXPECT_EQ(form.linkList().size(), 4);

    form.show();
    EXPECT_NE(form.findChild<QWebEngineView *>(), nullptr);

    QWidget *coolBar = form.findChild<QWidget *>(QStringLiteral("CoolBar"));
    QWidget *statusBar = form.findChild<QWidget *>(QStringLiteral("StatusBar"));
    for (QAction *action : form.findChildren<QAction *>()) {
        if (action->text() == u"&Toolbar" || action->text() == u"Status &Bar")
            action->trigger();
    }
    EXPECT_FALSE(coolBar->isVisible());
    EXPECT_FALSE(statusBar->isVisible());
    if (geteuid() == 0) {
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    }
}

TEST_F(WebFormTest, LoadingShowsProgressThenTheLocation)
{
    QStringList progressTexts;
    QString finalText;
    QWebEngineView *web = m_form->web();
    // Connected after the page's own handlers, so the status is already set.
    QObject::connect(web, &QWebEngineView::loadProgress, &m_host,
            [&] { progressTexts.append(m_form->statusText()); });
    QObject::connect(web, &QWebEngineView::loadFinished, &m_host, [&] { finalText = m_form->statusText(); });

    load([&] { m_form->go(m_server.url(QStringLiteral("/slow")), 0); });

    ASSERT_FALSE(progressTexts.isEmpty());
    for (const QString &text : progressTexts)
        EXPECT_TRUE(text.endsWith(u'%')) << text.toStdString();
    EXPECT_EQ(finalText, m_server.url(QStringLiteral("/slow")));
    EXPECT_EQ(m_form->addressBox()->currentText(), m_server.url(QStringLiteral("/slow")));
    EXPECT_EQ(m_form->history().historyList(), QStringList{m_server.url(QStringLiteral("/slow"))});
}

TEST_F(WebFormTest, HistoryFollowsBackForwardAndNewAddresses)
{
    const QString a = m_server.url(QStringLiteral("/a"));
    const QString b = m_server.url(QStringLiteral("/b"));
    const QString c = m_server.url(QStringLiteral("/c"));
    goTo(QStringLiteral("/a"));
    goTo(QStringLiteral("/b"));
    goTo(QStringLiteral("/c"));
    EXPECT_EQ(m_form->history().historyList(), QStringList({a, b, c}));
    EXPECT_TRUE(m_form->backAction()->isEnabled());
    EXPECT_FALSE(m_form->forwardAction()->isEnabled());

    load([&] { m_form->backAction()->trigger(); });
    EXPECT_EQ(m_form->history().historyIndex(), 1);
    EXPECT_EQ(m_form->addressBox()->currentText(), b);
    EXPECT_TRUE(m_form->forwardAction()->isEnabled());

    // Alt+Right and Alt+Left reach the page when no control takes them.
    load([&] { QTest::keyClick(m_form, Qt::Key_Right, Qt::AltModifier); });
    EXPECT_EQ(m_form->history().historyIndex(), 2);
    load([&] { QTest::keyClick(m_form, Qt::Key_Left, Qt::AltModifier); });
    EXPECT_EQ(m_form->history().historyIndex(), 1);
    EXPECT_EQ(m_form->history().historyList(), QStringList({a, b, c}));

    goTo(QStringLiteral("/d"));
    EXPECT_EQ(m_form->history().historyList(), QStringList({a, m_server.url(QStringLiteral("/d"))}));
    EXPECT_EQ(m_form->history().historyIndex(), 1);

    load([&] { m_form->backAction()->trigger(); });
    EXPECT_EQ(m_form->history().historyIndex(), 0);
    EXPECT_FALSE(m_form->backAction()->isEnabled());
    // With another modifier, or with Back disabled, the keys do nothing.
    QTest::keyClick(m_form, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(m_form, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(staysQuiet());
    EXPECT_EQ(m_form->history().historyIndex(), 0);

    goTo(QStringLiteral("/e"));
    EXPECT_EQ(m_form->history().historyList(), QStringList{m_server.url(QStringLiteral("/e"))});
    EXPECT_EQ(m_form->history().historyIndex(), 0);
}

TEST_F(WebFormTest, GoSkipsAddressesTheBoxShows)
{
    const QString page = m_server.url(QStringLiteral("/Seite/eins"));
    goTo(QStringLiteral("/Seite/eins"));

    // The server's address without the path is part of the shown address.
    m_form->go(m_server.url(QString()), 1);
    EXPECT_TRUE(staysQuiet());
    m_form->go(QStringLiteral("seite/EINS"), 1);
    EXPECT_TRUE(staysQuiet());
    m_form->go(page.toUpper(), 2);
    EXPECT_TRUE(staysQuiet());
    m_form->go(QString(), 0);
    EXPECT_TRUE(staysQuiet());
    EXPECT_EQ(m_form->history().historyList(), QStringList{page});

    load([&] { m_form->go(page, 0); });
    EXPECT_EQ(m_form->history().historyList(), QStringList{page});
    load([&] { m_form->go(m_server.url(QStringLiteral("/Seite")), 2); });
    EXPECT_EQ(m_form->history().historyIndex(), 1);
}

TEST_F(WebFormTest, AddressBoxFilesAddressesAtTheTop)
{
    QComboBox *addr = m_form->addressBox();
    const QString first = m_server.url(QStringLiteral("/erste"));
    const QString second = m_server.url(QStringLiteral("/zweite"));
    load([&] {
        addr->setEditText(first);
        QTest::keyClick(addr, Qt::Key_Return);
    });
    load([&] {
        addr->setEditText(second);
        QTest::keyClick(addr, Qt::Key_Enter);
    });
    EXPECT_EQ(itemsOf(addr), QStringList({second, first}));

    load([&] {
        addr->setCurrentIndex(1);
        Q_EMIT addr->activated(1);
    });
    EXPECT_EQ(itemsOf(addr), QStringList({first, second}));
    EXPECT_EQ(addr->currentText(), first);
}

TEST_F(WebFormTest, LinkButtonAndRefreshNavigate)
{
    const QString target = m_server.url(QStringLiteral("/link"));
    QToolButton *button = m_form->AddLink(QStringLiteral("Test"), target, 0);
    load([&] { button->click(); });
    EXPECT_EQ(m_form->addressBox()->currentText(), target);

    const int before = m_server.requests();
    load([&] { actionNamed(QStringLiteral("Refresh"))->trigger(); });
    EXPECT_GT(m_server.requests(), before);
    EXPECT_EQ(m_form->history().historyList(), QStringList{target});
}

TEST_F(WebFormTest, HomePageRequestGoesToTheConfiguredHomepage)
{
    QTemporaryDir data;
    SetDataFolder(data.path() + u'/');
    const QString home = m_server.url(QStringLiteral("/start"));
    WriteIniValue(QString(), QStringLiteral("Homepage"), home);
    load([&] { m_form->HomePageRequest(); });
    EXPECT_EQ(m_form->history().historyList(), QStringList{home});
    EXPECT_EQ(itemsOf(m_form->addressBox()), QStringList{home});
    EXPECT_EQ(m_form->statusText(), home);
}

TEST_F(WebFormTest, PrintCancelledPrintsNothing)
{
    ScriptedInteraction scripted;
    goTo(QStringLiteral("/druck"));
    QSignalSpy printed(m_form->web(), &QWebEngineView::printFinished);
    actionNamed(QStringLiteral("Print"))->trigger();
    EXPECT_EQ(scripted.printDialogs, 1);
    EXPECT_FALSE(printed.wait(500));
    EXPECT_TRUE(scripted.messages.isEmpty());
}

TEST_F(WebFormTest, PrintWritesThePageToTheChosenPrinter)
{
    QTemporaryDir folder;
    const QString pdf = folder.path() + u"/seite.pdf";
    PdfPrintInteraction pdfPrinter(pdf);
    goTo(QStringLiteral("/druck"));
    QSignalSpy printed(m_form->web(), &QWebEngineView::printFinished);
    actionNamed(QStringLiteral("Print"))->trigger();
    ASSERT_TRUE(printed.wait(20000));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_TRUE(pdfPrinter.errors.isEmpty());
}

TEST_F(WebFormTest, SaveWritesThePageToTheChosenFile)
{
    QTemporaryDir folder;
    const QString target = folder.path() + u"/seite.mhtml";
    ScriptedInteraction scripted;
    scripted.fileAnswers.enqueue(target);
    goTo(QStringLiteral("/sichern"));
    actionNamed(QStringLiteral("Save"))->trigger();
    ASSERT_EQ(scripted.fileDialogs.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(target).size() > 0; }, 20000));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("/sichern"));
    EXPECT_TRUE(scripted.messages.isEmpty());
}

TEST_F(WebFormTest, LauncherAddressWithoutServerIsFiledToo)
{
    load([&] { m_form->go(QStringLiteral("about:blank"), 1); });
    EXPECT_EQ(m_form->history().historyList(), QStringList{QStringLiteral("about:blank")});
    EXPECT_EQ(m_form->addressBox()->currentText(), QStringLiteral("about:blank"));
    m_form->go(QStringLiteral("about:blank"), 1);
    EXPECT_TRUE(staysQuiet());
}

TEST_F(WebFormTest, AltLeftInsideThePageGoesBack)
{
    goTo(QStringLiteral("/a"));
    goTo(QStringLiteral("/b"));
    QWidget *view = m_form->web()->focusProxy();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QSignalSpy finished(m_form->web(), &QWebEngineView::loadFinished);
    QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(m_form->history().historyIndex(), 0);
    EXPECT_EQ(m_form->history().historyList().size(), 2);
    // The page's own Back ran (it files the address in the box's list).
    EXPECT_EQ(itemsOf(m_form->addressBox()).value(0), m_server.url(QStringLiteral("/a")));
}
