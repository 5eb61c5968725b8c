#include "launcher/modulepages.h"

#include "database/dbx.h"
#include "database/officedatabase.h"
#include "editors/rtfedit/rtfform.h"
#include "editors/textedit/textform.h"
#include "launcher/aboutbox.h"
#include "launcher/appform.h"
#include "launcher/launcherforms.h"
#include "launcher/pages.h"
#include "web/explorer.h"
#include "web/webform.h"

// Every module page the bar can dock, by the action of its button. A page
// that is not listed here docks a placeholder named after its button.
void RegisterModules(ModulePages &pages, ModuleServices &services)
{
    services.openOfficeDb = [] { return Dbx().OpenDB(); };
    services.closeOfficeDb = [] {
        if (HasDbx())
            Dbx().CloseDB();
    };
    services.appHosts = [] { return new TAppForm; };

    pages.add<THomeForm>(ButtonAction::Home);
    pages.add<TTextForm>(ButtonAction::Text);
    pages.add<TRtfForm>(ButtonAction::Rtf);
    pages.addFactory(
        ButtonAction::Web,
        [] {
            auto *web = new TWebForm;
            QObject::connect(web, &TWebForm::aboutRequested, [] { AboutBox()->exec(); });
            return web;
        },
        {}, [](QWidget &web, const QString &url) { static_cast<TWebForm &>(web).go(url, 1); });
    pages.add<TExplorer>(ButtonAction::Explorer, {},
                         [](TExplorer &explorer, const QString &folder) { explorer.setPath(folder); });
}
