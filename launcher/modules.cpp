#include "launcher/modulepages.h"

#include "database/office/dbx.h"
#include "database/office/officedatabase.h"
#include "database_ui/datasource/memoeditor.h"
#include "database_ui/tool/dbtoolform.h"
#include "database_ui/wait/tablecopywait.h"
#include "editors/dbmemo/dbmemoform.h"
#include "editors/rtfedit/rtfform.h"
#include "editors/textedit/textform.h"
#include "foundation/widgets/guarded.h"
#include "launcher/about/aboutbox.h"
#include "launcher/appform.h"
#include "launcher/launcherforms.h"
#include "launcher/pages.h"
#include "launcher/webhost.h"
#include "modules/addrform.h"
#include "modules/articleform.h"
#include "web/explorer.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>


namespace {

// Opens the office database; taking over the data of a Jet file shows its
// records on a wait dialog, whose "Abbrechen" stops it with nothing changed.
bool openOfficeDb()
{
    Tdbx &dbx = Dbx();
    TableCopyWait wait;
    dbx.TakeOverProgress = [&wait](const QString &table, qint64 done, qint64 total) {
        return wait.advance(table, done, total);
    };
    try {
        const bool open = dbx.OpenDB();
        dbx.TakeOverProgress = {};
        return open;
    } catch (...) {
        dbx.TakeOverProgress = {};
        throw;
    }
}

// The memo dialog behind "Editor…": one for the run, built on first use and
// gone with the application.
class LauncherMemoEditor final : public MemoEditor
{
public:
    bool editText(QString &text, const QString &title) override
    {
        if (!m_form) {
            m_form = new TdbMemoForm;
            QObject::connect(m_form->mnInfoAction(), &QAction::triggered, m_form, Guarded([] { AboutBox()->exec(); }));
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_form, &QObject::deleteLater);
        }
        return m_form->editText(text, title);
    }

private:
    QPointer<TdbMemoForm> m_form;
};

} // namespace

// Every module page the bar can dock, by the action of its button. A page
// that is not listed here docks a placeholder named after its button.
void RegisterModules(ModulePages &pages, ModuleServices &services)
{
    services.openOfficeDb = openOfficeDb;
    services.closeOfficeDb = [] {
        if (HasDbx())
            Dbx().CloseDB();
    };
    services.closeAddressDb = [&pages] {
        if (auto *addresses = static_cast<TAddrForm *>(pages.built(ButtonAction::Addresses)))
            addresses->CloseDB();
    };
    services.appHosts = [] { return new TAppForm; };
    static LauncherMemoEditor memoDialog;
    setMemoEditor(&memoDialog);
    // The database screens' search, filter, export and other dialogs.
    static DbToolForm toolDialog;
    setToolForm(&toolDialog);

    pages.add<THomeForm>(ButtonAction::Home);
    pages.add<TAddrForm>(ButtonAction::Addresses, [&services](TAddrForm &addresses, const QString &) {
        addresses.Layout(QStringLiteral("addr"));
        addresses.Option = QStringLiteral("list");
        addresses.OpenDocument = [&services](const QString &file) {
            if (services.dockPage)
                services.dockPage(ButtonAction::Rtf, file);
        };
    });
    pages.add<TArticleForm>(ButtonAction::Articles, [](TArticleForm &articles, const QString &) {
        articles.Option = QStringLiteral("list");
        articles.AssignObj(&ADOLib());
    });
    pages.add<TTextForm>(ButtonAction::Text);
    pages.add<TRtfForm>(ButtonAction::Rtf, {}, [](TRtfForm &rtf, const QString &file) { rtf.OpenDocument(file); });
    pages.addFactory(
        ButtonAction::Web, [&services] { return new TWebHost(services.programFolder + QStringLiteral("bin/velmora-web")); },
        {}, [](QWidget &web, const QString &url) { static_cast<TWebHost &>(web).go(url); });
    services.homePageRequest = [&pages] {
        if (QWidget *web = pages.built(ButtonAction::Web))
            static_cast<TWebHost *>(web)->HomePageRequest();
    };
    pages.add<TExplorer>(ButtonAction::Explorer, {},
                         [](TExplorer &explorer, const QString &folder) { explorer.setPath(folder); });
}
