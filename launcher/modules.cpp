#include "launcher/modulepages.h"

#include "database/dbx.h"
#include "launcher/officedatabase.h"
#include "launcher/pages.h"

// Every module page the bar can dock, by the action of its button. A page
// that is not listed here docks a placeholder named after its button.
void RegisterModules(ModulePages &pages, OfficeServices &services)
{
    services.openOfficeDb = [] { Dbx().OpenDB(); };
    services.closeOfficeDb = [] {
        if (HasDbx())
            Dbx().CloseDB();
    };

    pages.add<THomeForm>(ButtonAction::Home);
}
