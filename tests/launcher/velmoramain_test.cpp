#include "launcher/velmoramain.h"

#include "database_ui/tool/dbtoolform.h"
#include "foundation/error.h"
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "launcher/catbt.h"
#include "foundation/widgets/dockform.h"
#include "launcher/pages.h"
#include "web/explorer.h"
#include "scriptedinteraction.h"
#include "urlcatcher.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

QStringList &eventLog()
{
    static QStringList log;
    return log;
}

class FakeWebPage : public QWidget
{
public:
    FakeWebPage() { setObjectName(QStringLiteral("WebForm")); }
};

// A foreign program that starts at once and answers while it runs.
class FakeHost : public AppHost
{
public:
    bool running = false;
    bool refuseClose = false;

    void exec(const QString &app) override
    {
        eventLog().append(QStringLiteral("exec ") + objectName() + QLatin1Char(' ') + app);
        DockForm(this, panel());
        running = true;
        tell(QStringLiteral("open"));
    }
    bool CloseApp() override
    {
        const bool placed = !ReadIniValue(QString(), QStringLiteral("VelmoraMain.top")).isEmpty();
        eventLog().append(QStringLiteral("close ") + objectName()
                          + (placed ? QStringLiteral(" after placement") : QString()));
        if (!refuseClose)
            running = false;
        tell(QStringLiteral("close"));
        return !running;
    }
    bool Idle() override { return running; }
    int SendText(const QString &) override { return running ? 1 : 0; }
};

class VelmoraMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid() && dataDir.isValid());
        SetDataFolder(dataDir.path() + QLatin1Char('/'));
        SetDocFolder(dataDir.path() + QStringLiteral("/docs/"));
        SetButtonFile(QStringLiteral("setup/_bt_mini.ini"));
        eventLog().clear();
    }

    void writeFile(const QString &name, const QStringList &lines)
    {
        const QString path = programDir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    }

    void writeButtons(const QStringList &lines) { writeFile(QStringLiteral("setup/_bt_mini.ini"), lines); }

    // A main window as the program shows it, with a fake web page and fake
    // foreign programs.
    std::unique_ptr<TVelmoraMain> showMain()
    {
        auto main = std::make_unique<TVelmoraMain>(programDir.path());
        main->pages().add<FakeWebPage>(ButtonAction::Web, {},
                                       [](FakeWebPage &, const QString &url) {
                                           eventLog().append(QStringLiteral("go ") + url);
                                       });
        main->services().openOfficeDb = [this] {
            eventLog().append(QStringLiteral("OpenDB"));
            return officeDbOpens;
        };
        main->services().closeOfficeDb = [] { eventLog().append(QStringLiteral("Tdbx.CloseDB")); };
        main->services().closeAddressDb = [] { eventLog().append(QStringLiteral("TAddrForm.CloseDB")); };
        main->services().appHosts = [] { return new FakeHost; };
        main->show();
        return main;
    }

    static QStringList captions(const TVelmoraMain &main)
    {
        QStringList result;
        for (const CatBt::Category &category : main.catBt()->categories()) {
            for (const CatBt::Button &button : category.buttons)
                result.append(button.caption);
        }
        return result;
    }

    static bool showsDocked(const TVelmoraMain &main, const QWidget *form)
    {
        return form && form->parentWidget() == main.PanelC() && form->isVisible();
    }

    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    ScriptedInteraction scripted;
    bool officeDbOpens = true;
};

TEST_F(VelmoraMainTest, HomepageButtonDocksTheWebPageAndNavigates)
{
    writeButtons({QStringLiteral("@office=Büro,1"), QStringLiteral("acAddr=Adressen"),
                  QStringLiteral("@web=Internet"), QStringLiteral("acWeb1=Homepage,about:blank")});
    auto main = showMain();
    ASSERT_EQ(main->catBt()->categoryCount(), 2);
    EXPECT_TRUE(main->catBt()->category(0).expanded);
    EXPECT_FALSE(main->catBt()->category(1).expanded);

    ASSERT_TRUE(main->clickButton(QStringLiteral("acWeb1")));
    QWidget *web = main->pages().built(ButtonAction::Web);
    EXPECT_TRUE(showsDocked(*main, web));
    EXPECT_EQ(main->LastForm(), web);
    EXPECT_EQ(main->ActName(), QStringLiteral("acWeb1"));
    EXPECT_EQ(eventLog(), QStringList{QStringLiteral("go about:blank")});
}

TEST_F(VelmoraMainTest, TheUserGuideOpensInTheWebPageOrSaysItIsMissing)
{
    writeButtons({QStringLiteral("@a=Alles,1")});
    auto main = showMain();
    main->acGuide()->trigger();
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages.at(0).type, Interaction::DialogType::Error);
    EXPECT_TRUE(scripted.lastText().startsWith(QStringLiteral("Das Benutzerhandbuch „"))) << qPrintable(scripted.lastText());
    EXPECT_EQ(main->pages().built(ButtonAction::Web), nullptr);

    const QString guide = programDir.path() + QStringLiteral("/help/handbuch.html");
    ASSERT_TRUE(QDir().mkpath(programDir.path() + QStringLiteral("/help")));
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    main->acGuide()->trigger();
    EXPECT_EQ(scripted.messages.size(), 1);
    EXPECT_TRUE(showsDocked(*main, main->pages().built(ButtonAction::Web)));
    EXPECT_EQ(eventLog(), QStringList{QStringLiteral("go ") + QUrl::fromLocalFile(guide).toString()});
}

// Search, filter, export and the other commands of the database screens go
// to the program's tool dialog, not to "nicht verfügbar".
TEST_F(VelmoraMainTest, TheDatabaseScreensReachTheToolDialog)
{
    writeButtons({QStringLiteral("@a=Alles,1")});
    auto main = showMain();
    EXPECT_NE(dynamic_cast<DbToolForm *>(toolForm()), nullptr);
}

TEST_F(VelmoraMainTest, PrefixRowsDockAndUnknownIdentifiersOnlyClose)
{
    writeButtons({QStringLiteral("@a=Alles,1"), QStringLiteral("acWeb=Web"),
                  QStringLiteral("acWebNews=Nachrichten,https://news.example.invalid/"),
                  QStringLiteral("acAddress=Keine Adressen"), QStringLiteral("acArticle=Artikel")});
    auto main = showMain();
    main->clickButton(QStringLiteral("acWeb"));
    QWidget *web = main->LastForm();
    ASSERT_TRUE(showsDocked(*main, web));
    main->clickButton(QStringLiteral("acWebNews"));
    EXPECT_EQ(main->LastForm(), web);
    EXPECT_TRUE(showsDocked(*main, web));
    // Empty URLs do not navigate.
    EXPECT_EQ(eventLog(), QStringList{QStringLiteral("go https://news.example.invalid/")});

    main->clickButton(QStringLiteral("acAddress"));
    EXPECT_EQ(main->LastForm(), nullptr);
    EXPECT_FALSE(web->isVisible());
    EXPECT_FALSE(eventLog().contains(QStringLiteral("OpenDB")));

    // A module this build lacks docks a placeholder named after its button.
    main->pages().remove(ButtonAction::Articles);
    main->clickButton(QStringLiteral("acArticle"));
    auto *placeholder = qobject_cast<PlaceholderPage *>(main->LastForm());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->module(), QStringLiteral("Artikel"));
    // It says the module is still to come, not that it was left out of an edition.
    for (const QLabel *label : placeholder->findChildren<QLabel *>())
        EXPECT_FALSE(label->text().contains(QLatin1String("Ausgabe"))) << qPrintable(label->text());
    EXPECT_TRUE(showsDocked(*main, placeholder));
}

TEST_F(VelmoraMainTest, AddressesOpenTheOfficeDatabaseFirst)
{
    writeButtons({QStringLiteral("@a=Büro,1"), QStringLiteral("acAddr=Adressen"),
                  QStringLiteral("acArticle=Artikel")});
    auto main = showMain();
    main->clickButton(QStringLiteral("acAddr"));
    EXPECT_EQ(eventLog(), QStringList{QStringLiteral("OpenDB")});
    QWidget *addresses = main->LastForm();
    EXPECT_TRUE(showsDocked(*main, addresses));
    main->clickButton(QStringLiteral("acArticle"));
    EXPECT_EQ(eventLog().size(), 2);
    EXPECT_FALSE(addresses->isVisible());
    EXPECT_TRUE(showsDocked(*main, main->LastForm()));
}

TEST_F(VelmoraMainTest, EditorAndExplorerButtonsDockTheRealPages)
{
    QDir().mkpath(DocFolder());
    writeButtons({QStringLiteral("@a=Texte,1"), QStringLiteral("acText=Texteditor"),
                  QStringLiteral("acRtfBrief=Brief"), QStringLiteral("acExpl=Dokumente,*"),
                  QStringLiteral("PanelB=Unten")});
    TVelmoraMain main(programDir.path());
    main.show();
    main.clickButton(QStringLiteral("acText"));
    QWidget *text = main.LastForm();
    EXPECT_TRUE(text && text->inherits("TTextForm"));
    EXPECT_TRUE(showsDocked(main, text));
    main.clickButton(QStringLiteral("acRtfBrief"));
    EXPECT_TRUE(main.LastForm() && main.LastForm()->inherits("TRtfForm"));
    EXPECT_TRUE(showsDocked(main, main.LastForm()));
    EXPECT_FALSE(text->isVisible());

    main.clickButton(QStringLiteral("PanelB"));
    EXPECT_TRUE(main.PanelB()->isVisible());
    main.clickButton(QStringLiteral("acExpl"));
    auto *explorer = qobject_cast<TExplorer *>(main.LastForm());
    ASSERT_NE(explorer, nullptr);
    EXPECT_TRUE(showsDocked(main, explorer));
    EXPECT_FALSE(main.PanelB()->isVisible());
    EXPECT_EQ(QDir(explorer->getPath()), QDir(DocFolder()));
    EXPECT_TRUE(scripted.messages.isEmpty()) << qPrintable(scripted.lastText());
    main.close();
}

TEST_F(VelmoraMainTest, APageWhoseDatabaseDidNotOpenIsNotDocked)
{
    writeButtons({QStringLiteral("@a=Büro,1"), QStringLiteral("acAddr=Adressen"),
                  QStringLiteral("acArticle=Artikel")});
    officeDbOpens = false;
    auto main = showMain();
    for (const QString &id : {QStringLiteral("acAddr"), QStringLiteral("acArticle")}) {
        main->clickButton(id);
        EXPECT_EQ(main->LastForm(), nullptr) << qPrintable(id);
        EXPECT_TRUE(main->PanelC()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
            << qPrintable(id);
    }
    EXPECT_EQ(eventLog().size(), 2);
}

TEST_F(VelmoraMainTest, AButtonForTheDocumentsFolderMakesItOnFirstUse)
{
    writeButtons({QStringLiteral("@a=Dateien,1"), QStringLiteral("acExpl=Dokumente,*"),
                  QStringLiteral("acShell_Data=Daten,**")});
    ASSERT_FALSE(QFileInfo::exists(DocFolder()));
    TVelmoraMain main(programDir.path());
    main.show();
    main.clickButton(QStringLiteral("acExpl"));
    EXPECT_TRUE(scripted.messages.isEmpty()) << qPrintable(scripted.lastText());
    EXPECT_TRUE(QFileInfo(DocFolder()).isDir());
    auto *explorer = qobject_cast<TExplorer *>(main.LastForm());
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(QDir(explorer->getPath()), QDir(DocFolder()));

    ASSERT_TRUE(QDir(DataFolder()).removeRecursively());
    UrlCatcher catcher;
    main.clickButton(QStringLiteral("acShell_Data"));
    EXPECT_TRUE(QFileInfo(DataFolder()).isDir());
    EXPECT_EQ(catcher.urls, QStringList{QUrl::fromLocalFile(DataFolder()).toString()});
    main.close();
}

TEST_F(VelmoraMainTest, AShellTargetThatDoesNotOpenIsReportedInGerman)
{
    writeButtons({QStringLiteral("@a=Büro,1"), QStringLiteral("acShell_X=Kaputt,gibtsnicht:ziel")});
    auto main = showMain();
    main->clickButton(QStringLiteral("acShell_X"));
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages.at(0).type, Interaction::DialogType::Error);
    EXPECT_TRUE(scripted.lastText().startsWith(QStringLiteral("„gibtsnicht:ziel“ lässt sich nicht öffnen")))
        << qPrintable(scripted.lastText());
}

TEST_F(VelmoraMainTest, AddressButtonOpensTheRealOfficeDatabase)
{
    writeButtons({QStringLiteral("@a=Büro,1"), QStringLiteral("acAddr=Adressen")});
    TVelmoraMain main(programDir.path());
    main.show();
    main.clickButton(QStringLiteral("acAddr"));
    EXPECT_TRUE(scripted.messages.isEmpty()) << qPrintable(scripted.lastText());
    EXPECT_TRUE(QFileInfo::exists(DocFolder() + QStringLiteral("office.mdb")));
    EXPECT_TRUE(showsDocked(main, main.LastForm()));
    main.close();
}

TEST_F(VelmoraMainTest, RunningMarksFollowTheForeignPrograms)
{
    writeFile(QStringLiteral("bin/one"), {QStringLiteral("#!/bin/sh")});
    writeFile(QStringLiteral("bin/two"), {QStringLiteral("#!/bin/sh")});
    writeButtons({QStringLiteral("@a=Programme,1"), QStringLiteral("acApp_One=Eins,@TOne,one"),
                  QStringLiteral("acApp_Two=Zwei,@TTwo,two"), QStringLiteral("acClose=Schließen"),
                  QStringLiteral("PanelT=Oben"), QStringLiteral("PanelB=Unten"),
                  QStringLiteral("acHome=Start")});
    auto main = showMain();

    main->clickButton(QStringLiteral("acApp_One"));
    EXPECT_EQ(eventLog().value(0), QStringLiteral("exec acApp_One @TOne,") + programDir.path()
                                       + QStringLiteral("/bin/one"));
    AppHost *one = main->LastForm() ? qobject_cast<AppHost *>(main->LastForm()) : nullptr;
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(showsDocked(*main, one));
    EXPECT_EQ(captions(*main).value(0), QStringLiteral("Eins *"));

    // The top and bottom panels leave the page and the marks alone.
    main->clickButton(QStringLiteral("PanelT"));
    main->clickButton(QStringLiteral("PanelB"));
    EXPECT_TRUE(main->PanelT()->isVisible());
    EXPECT_TRUE(main->PanelB()->isVisible());
    EXPECT_EQ(main->LastForm(), one);
    EXPECT_TRUE(showsDocked(*main, one));
    EXPECT_EQ(captions(*main).value(0), QStringLiteral("Eins *"));

    // Another button hides the host; its program runs on and keeps the mark.
    main->clickButton(QStringLiteral("acHome"));
    EXPECT_FALSE(one->isVisible());
    EXPECT_FALSE(main->PanelT()->isVisible());
    EXPECT_EQ(captions(*main).value(0), QStringLiteral("Eins *"));

    main->clickButton(QStringLiteral("acApp_Two"));
    EXPECT_EQ(captions(*main).mid(0, 2), (QStringList{QStringLiteral("Eins *"), QStringLiteral("Zwei *")}));
    // "acClose" ends the program of the button clicked before it.
    main->clickButton(QStringLiteral("acClose"));
    EXPECT_EQ(captions(*main).mid(0, 2), (QStringList{QStringLiteral("Eins *"), QStringLiteral("Zwei")}));
    EXPECT_EQ(main->LastForm(), nullptr);
    EXPECT_EQ(main->AppSendText(QStringLiteral("acApp_One"), QStringLiteral("Hallo")), 1);
    EXPECT_EQ(main->AppSendText(QStringLiteral("acApp_None"), QStringLiteral("Hallo")), 0);

    eventLog().clear();
    main->CloseAllDB();
    EXPECT_TRUE(main->AppObj().isEmpty());
    for (const QString &caption : captions(*main))
        EXPECT_FALSE(caption.endsWith(QLatin1String(" *"))) << qPrintable(caption);
    EXPECT_EQ(eventLog(), (QStringList{QStringLiteral("close acApp_One"),
                                       QStringLiteral("close acApp_Two"),
                                       QStringLiteral("TAddrForm.CloseDB"),
                                       QStringLiteral("Tdbx.CloseDB")}));
}

TEST_F(VelmoraMainTest, MissingForeignProgramsHaveNoButton)
{
    writeFile(QStringLiteral("bin/here"), {QStringLiteral("#!/bin/sh")});
    writeButtons({QStringLiteral("@a=Programme,1"), QStringLiteral("acApp_Here=Hier,@THere,here"),
                  QStringLiteral("acApp_Gone=Weg,@TGone,gone"),
                  QStringLiteral("acApp_Doc=Seite,Titel,@https://x.example.invalid/")});
    auto main = showMain();
    EXPECT_EQ(captions(*main), (QStringList{QStringLiteral("Hier"), QStringLiteral("Seite")}));
    EXPECT_EQ(main->btList().value(QStringLiteral("acApp_Here")),
              QStringLiteral("Hier,@THere,") + programDir.path() + QStringLiteral("/bin/here"));
    EXPECT_EQ(main->getAppFile(QString(), true), QString());
    EXPECT_EQ(main->getAppFile(QStringLiteral("@x"), true), QStringLiteral("@x"));
    EXPECT_EQ(main->getAppFile(QStringLiteral("/usr/bin/nowhere"), true),
              QStringLiteral("/usr/bin/nowhere"));
    EXPECT_EQ(main->getAppFile(QStringLiteral("gone"), false),
              programDir.path() + QStringLiteral("/bin/gone"));
    ASSERT_TRUE(QDir(programDir.path()).mkpath(QStringLiteral("bin/folder")));
    EXPECT_EQ(main->getAppFile(QStringLiteral("folder"), true), QString())
        << "a folder is no program file";
}

TEST_F(VelmoraMainTest, InvalidHostNameIsReportedAndTheProgramGoesOn)
{
    writeButtons({QStringLiteral("@a=Programme,1"),
                  QStringLiteral("acApp_Bad-Name=Kaputt,Titel,@https://x.example.invalid/")});
    auto main = showMain();
    main->clickButton(QStringLiteral("acApp_Bad-Name"));
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages.at(0).type, Interaction::DialogType::Error);
    EXPECT_TRUE(scripted.lastText().contains(QLatin1String("acApp_Bad-Name")));
    EXPECT_TRUE(main->AppObj().isEmpty());

    struct Case
    {
        const char *name;
        bool valid;
    } cases[] = {
        {"acApp_Bücher", true}, {"_x9", true}, {"Übersicht_2", true},
        {"9acApp", false},      {"acApp Text", false}, {"acApp.Text", false}, {"", false},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        bool failed = false;
        try {
            main->getAppForm(name, QStringLiteral("Titel,@x"));
        } catch (const VelmoraError &) {
            failed = true;
        }
        EXPECT_EQ(failed, !c.valid) << c.name;
        EXPECT_EQ(main->getAppForm(name, QString()) != nullptr, c.valid) << c.name;
    }
}

TEST_F(VelmoraMainTest, FormCreateSetsTheEnvironmentBeforeTheButtonFileFails)
{
    WriteIniValue(QString(), QStringLiteral("DocPath"), QStringLiteral("/srv/dokumente/"));
    WriteIniValue(QString(), QStringLiteral("VelmoraMain.top"), QStringLiteral("40"));
    WriteIniValue(QString(), QStringLiteral("VelmoraMain.left"), QStringLiteral("60"));
    WriteIniValue(QString(), QStringLiteral("VelmoraMain.Width"), QStringLiteral("500"));
    WriteIniValue(QString(), QStringLiteral("VelmoraMain.Height"), QStringLiteral("400"));
    qputenv("Velmora_Doc", "stale");

    TVelmoraMain main(programDir.path());
    EXPECT_EQ(main.DocPath(), QStringLiteral("/srv/dokumente/"));
    EXPECT_EQ(qEnvironmentVariable("Velmora_Doc"), QStringLiteral("/srv/dokumente/"));
    EXPECT_EQ(qEnvironmentVariable("Velmora_Path"), programDir.path() + QLatin1Char('/'));
    EXPECT_EQ(qEnvironmentVariable("Velmora_Dat"), DataFolder());
    // Neither button file exists: one error, an empty bar, no stored placement.
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages.at(0).type, Interaction::DialogType::Error);
    EXPECT_TRUE(scripted.lastText().contains(QLatin1String("_bt.ini")));
    EXPECT_EQ(ButtonFile(), QStringLiteral("_bt.ini"));
    EXPECT_NE(main.size(), QSize(500, 400));
    main.show();
    EXPECT_EQ(main.catBt()->categoryCount(), 0);
    EXPECT_TRUE(main.LastForm() == nullptr && main.ActName().isEmpty() && main.LastName().isEmpty());
}

// Each layout of the bar that changes its height moves the scroll range, so
// the range's changes count the layouts: one for the whole bar, not one per
// button, keeps start-up linear in the number of buttons.
TEST_F(VelmoraMainTest, TheBarIsLaidOutOnceHoweverManyButtons)
{
    QStringList lines{QStringLiteral("@a=Viele,1")};
    for (int i = 0; i < 2000; ++i)
        lines.append(QStringLiteral("acShell_%1=Knopf %1,*").arg(i));
    writeButtons(lines);
    TVelmoraMain main(programDir.path());
    QSignalSpy layouts(main.catBt()->verticalScrollBar(), &QScrollBar::rangeChanged);
    main.show();
    EXPECT_EQ(main.catBt()->category(0).buttons.size(), 2000);
    EXPECT_GT(main.catBt()->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(layouts.size(), 2);
}

TEST_F(VelmoraMainTest, FallsBackToTheOldButtonFileName)
{
    writeFile(QStringLiteral("_bt.ini"), {QStringLiteral("@a=Alt,1"), QStringLiteral("acHome=Start")});
    auto main = showMain();
    EXPECT_TRUE(scripted.messages.isEmpty());
    EXPECT_EQ(captions(*main), QStringList{QStringLiteral("Start")});
    // Without a stored value the documents folder is handed down.
    EXPECT_EQ(main->DocPath(), DocFolder());
}

TEST_F(VelmoraMainTest, PlacementIsStoredOnCloseAfterTheProgramsAndRestored)
{
    writeFile(QStringLiteral("bin/one"), {QStringLiteral("#!/bin/sh")});
    writeButtons({QStringLiteral("@a=Programme,1"), QStringLiteral("acApp_One=Eins,@TOne,one")});
    {
        auto main = showMain();
        main->clickButton(QStringLiteral("acApp_One"));
        main->setGeometry(60, 40, 500, 400);
        eventLog().clear();
        main->close();
        EXPECT_EQ(eventLog().value(0), QStringLiteral("close acApp_One"));
        EXPECT_TRUE(main->AppObj().isEmpty());
    }
    EXPECT_EQ(ReadIniValue(QString(), QStringLiteral("VelmoraMain.Width")), QStringLiteral("500"));
    EXPECT_EQ(ReadIniValue(QString(), QStringLiteral("VelmoraMain.Height")), QStringLiteral("400"));

    TVelmoraMain restored(programDir.path());
    EXPECT_EQ(restored.size(), QSize(500, 400));
    // The client area's position, as stored.
    EXPECT_EQ(restored.geometry().x(), ReadIniValue(QString(), QStringLiteral("VelmoraMain.left")).toInt());
    EXPECT_EQ(restored.geometry().y(), ReadIniValue(QString(), QStringLiteral("VelmoraMain.top")).toInt());
}

TEST_F(VelmoraMainTest, ShowingColoursTheFormsAndFormToPanelDocks)
{
    writeButtons({QStringLiteral("@a=Büro,1"), QStringLiteral("acHome=Start")});
    auto main = showMain();
    EXPECT_EQ(main->palette().color(QPalette::Window), TVelmoraMain::formColor());
    EXPECT_EQ(TVelmoraMain::formColor(), QColor(0xA6, 0xCA, 0xF0));

    THomeForm page;
    page.setMinimumHeight(300);
    main->Form2Panel(&page, QStringLiteral("b"));
    EXPECT_EQ(page.parentWidget(), main->PanelB());
    EXPECT_TRUE(main->PanelB()->isVisible());
    EXPECT_EQ(main->LastForm(), &page);
    // The bottom panel keeps its height whatever is docked into it.
    QApplication::processEvents();
    EXPECT_EQ(main->PanelB()->height(), 87);
    main->Form2Panel(&page, QStringLiteral("c"));
    EXPECT_TRUE(showsDocked(*main, &page));
    EXPECT_FALSE(main->PanelB()->isVisible());

    // A form docked out of sight is open all the same, and closed with the rest.
    THomeForm unseen;
    main->Form2Panel(&unseen, QStringLiteral("x"));
    EXPECT_FALSE(main->PanelB()->isVisible());
    main->CloseAllForms();
    main->PanelB()->show();
    EXPECT_FALSE(unseen.isVisible());
    main->PanelB()->hide();

    // Undocked, the page is a framed window centred on the main window.
    DockForm(&page, nullptr);
    EXPECT_TRUE(page.isWindow());
    EXPECT_FALSE(page.isVisible());
    EXPECT_LE((page.frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 2);
    page.show();
    main->CloseAllForms();
    EXPECT_FALSE(page.isVisible());
    EXPECT_TRUE(main->isVisible());

    // The program ends with its main window, even while a floating form is open.
    page.show();
    bool endedByClosing = true;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&endedByClosing] {
        endedByClosing = false;
        QApplication::quit();
    });
    watchdog.start(3000);
    QTimer::singleShot(0, main.get(), [&main] { main->close(); });
    QApplication::exec();
    EXPECT_TRUE(endedByClosing);
}

// Runs the program's event loop until it ends by itself; -1 when it is
// still running after five seconds.
int runUntilTheProgramEnds(const std::function<void()> &leave)
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool ended = true;
    QObject::connect(&watchdog, &QTimer::timeout, [&ended] {
        ended = false;
        QApplication::exit(-1);
    });
    watchdog.start(5000);
    QTimer::singleShot(0, leave);
    const int code = QApplication::exec();
    return ended ? code : -1;
}

TEST_F(VelmoraMainTest, EveryWayOutEndsTheProgramWithCodeZero)
{
    writeButtons({QStringLiteral("@a=Büro,1"), QStringLiteral("acExit=Beenden"),
                  QStringLiteral("acText=Texte")});
    const std::function<void(TVelmoraMain &)> ways[] = {
        [](TVelmoraMain &main) { main.clickButton(QStringLiteral("acExit")); },
        [](TVelmoraMain &main) { main.acExit()->trigger(); },
        [](TVelmoraMain &main) { main.close(); },
    };
    for (const auto &way : ways) {
        auto main = showMain();
        main->clickButton(QStringLiteral("acText"));
        EXPECT_EQ(runUntilTheProgramEnds([&] { way(*main); }), 0);
        EXPECT_FALSE(main->isVisible());
    }
}

// Unsaved text in a text or RTF page.
void typeInto(QWidget *page)
{
    if (auto *plain = page->findChild<QPlainTextEdit *>())
        plain->insertPlainText(QStringLiteral("Nicht gespeichert"));
    else if (auto *rich = page->findChild<QTextEdit *>())
        rich->insertPlainText(QStringLiteral("Nicht gespeichert"));
}

TEST_F(VelmoraMainTest, UnsavedTextInADockedPageIsAskedForBeforeTheSwitchAndTheEnd)
{
    writeButtons({QStringLiteral("@a=Texte,1"), QStringLiteral("acText=Texteditor"),
                  QStringLiteral("acRtf=RTF"), QStringLiteral("acHome=Start")});
    TVelmoraMain main(programDir.path());
    main.show();
    for (const char *id : {"acText", "acRtf"}) {
        SCOPED_TRACE(id);
        main.clickButton(QString::fromLatin1(id));
        QWidget *page = main.LastForm();
        ASSERT_NE(page, nullptr);
        typeInto(page);
        scripted.messages.clear();

        // "Abbrechen" keeps the page, alone in the panel.
        scripted.buttonAnswers.append(Interaction::Cancel);
        main.clickButton(QStringLiteral("acHome"));
        ASSERT_EQ(scripted.messages.size(), 1);
        EXPECT_TRUE(scripted.lastText().startsWith(QLatin1String("Speichern")));
        EXPECT_EQ(main.LastForm(), page);
        EXPECT_TRUE(showsDocked(main, page));
        EXPECT_EQ(main.ActName(), QString::fromLatin1(id));
        int shown = 0;
        for (QWidget *child : main.PanelC()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            shown += child->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 1);

        // Closing the launcher asks too, and "Abbrechen" keeps it open.
        scripted.buttonAnswers.append(Interaction::Cancel);
        EXPECT_FALSE(main.close());
        EXPECT_EQ(scripted.messages.size(), 2);
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(showsDocked(main, page));

        scripted.buttonAnswers.append(Interaction::No);
        main.clickButton(QStringLiteral("acHome"));
        EXPECT_FALSE(page->isVisible());
    }
    main.clickButton(QStringLiteral("acText"));
    typeInto(main.LastForm());
    scripted.buttonAnswers.append(Interaction::No);
    EXPECT_TRUE(main.close());
}

TEST_F(VelmoraMainTest, MenuAndShellButtonsOpenTheConfiguredAddresses)
{
    WriteIniValue(QString(), QStringLiteral("Homepage"), QStringLiteral("https://home.example.invalid/"));
    WriteIniValue(QString(), QStringLiteral("Shop"), QStringLiteral("https://laden.example.invalid/"));
    writeButtons({QStringLiteral("@a=Büro,1"), QStringLiteral("acShell_Mail=Post,mailto:a@example.invalid"),
                  QStringLiteral("acShell_Doc=Dokumente,*"), QStringLiteral("acWeb=Web")});
    auto main = showMain();
    UrlCatcher catcher;
    main->clickButton(QStringLiteral("acWeb"));
    main->clickButton(QStringLiteral("acShell_Mail"));
    // Nothing is docked for a shell target; the page shown before is closed.
    EXPECT_EQ(main->LastForm(), nullptr);
    // The shell opens only what exists.
    ASSERT_TRUE(QDir().mkpath(DocFolder()));
    main->clickButton(QStringLiteral("acShell_Doc"));
    main->acHome()->trigger();
    main->acSupport()->trigger();
    main->acShop()->trigger();
    main->acUpdate()->trigger();
    ASSERT_EQ(catcher.urls.size(), 6);
    EXPECT_EQ(catcher.urls.at(0), QStringLiteral("mailto:a@example.invalid"));
    EXPECT_EQ(catcher.urls.at(1), QUrl::fromLocalFile(DocFolder()).toString());
    EXPECT_EQ(catcher.urls.at(2), QStringLiteral("https://home.example.invalid/"));
    EXPECT_EQ(catcher.urls.at(3), QStringLiteral("https://home.example.invalid/support"));
    EXPECT_EQ(catcher.urls.at(4), QStringLiteral("https://laden.example.invalid/"));
    EXPECT_TRUE(catcher.urls.at(5).startsWith(
        QLatin1String("https://www.velmora.example.invalid/ver.php?e=launcher_velmoramain_test&v=")));

    main->acExit()->trigger();
    EXPECT_FALSE(main->isVisible());
}

} // namespace

TEST(DockFormTest, AFormUndockedWithTheFocusLeavesNoTraceInItsPanel)
{
    auto window = std::make_unique<QWidget>();
    auto *panel = new QWidget(window.get());
    auto *form = new QWidget;
    auto *box = new QLineEdit(form);
    window->show();
    DockForm(form, panel);
    box->setFocus();
    ASSERT_EQ(window->focusWidget(), box);
    DockForm(form, nullptr);
    EXPECT_NE(window->focusWidget(), box);
    delete form;
    window.reset();   // reached for the deleted box before
}
