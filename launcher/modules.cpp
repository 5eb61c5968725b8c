#include "launcher/modulepages.h"

#include "database/dbx.h"
#include "database/officedatabase.h"
#include "database_ui/datasource/memoeditor.h"
#include "editors/dbmemo/dbmemoform.h"
#include "editors/rtfedit/rtfform.h"
#include "editors/textedit/textform.h"
#include "launcher/aboutbox.h"
#include "launcher/appform.h"
#include "launcher/launcherforms.h"
#include "launcher/pages.h"
#include "web/explorer.h"
#include "web/webform.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>

namespace {

// The memo dialog behind "Editor…": one for the run, built on first use and
// gone with the application.
class LauncherMemoEditor final : public MemoEditor
{
public:
    bool editText(QString &text, const QString &title) override
    {
        if (!m_form) {
            m_form = new TdbMemoForm;
            QObject::connect(m_form->mnInfoAction(), &QAction::triggered, [] { AboutBox()->exec(); });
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
    services.openOfficeDb = [] { return Dbx().OpenDB(); };
    services.closeOfficeDb = [] {
        if (HasDbx())
            Dbx().CloseDB();
    };
    services.appHosts = [] { return new TAppForm; };
    static LauncherMemoEditor memoDialog;
    setMemoEditor(&memoDialog);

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
