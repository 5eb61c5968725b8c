#pragma once

#include "launcher/apphost.h"
#include "launcher/buttonaction.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// How the launcher knows the module pages it docks: one entry per button
// action, holding a factory and two hooks. A page's widget is built on first
// use and lives for the rest of the run. An action without an entry docks a
// placeholder page.
class ModulePages
{
public:
    using Hook = std::function<void(QWidget &form, const QString &parameter)>;

    ModulePages() = default;
    ModulePages(const ModulePages &) = delete;
    ModulePages &operator=(const ModulePages &) = delete;
    ~ModulePages();

    // prepare runs before the page is docked, with the button's parameter;
    // opened runs after, only when there is a parameter (a URL to go to, a
    // folder to show).
    template <class Form>
    void add(ButtonAction action,
             std::function<void(Form &, const QString &)> prepare = {},
             std::function<void(Form &, const QString &)> opened = {})
    {
        addFactory(action, [] { return new Form; }, wrap(std::move(prepare)),
                   wrap(std::move(opened)));
    }
    void addFactory(ButtonAction action, std::function<QWidget *()> create, Hook prepare = {},
                    Hook opened = {});

    // Leaves the module out: its button docks the placeholder. A page
    // already built goes with it.
    void remove(ButtonAction action);

    bool has(ButtonAction action) const { return m_entries.contains(int(action)); }
    // The page's widget, built now when it does not exist yet; nullptr for
    // an action without an entry.
    QWidget *form(ButtonAction action);
    // The page's widget only when it was built already.
    QWidget *built(ButtonAction action) const;
    void prepare(ButtonAction action, const QString &parameter);
    void opened(ButtonAction action, const QString &parameter);

    // Deletes every page built so far (they may be docked anywhere).
    void destroyPages();

private:
    struct Entry
    {
        std::function<QWidget *()> create;
        Hook prepare;
        Hook opened;
        QPointer<QWidget> form;
    };

    template <class Form>
    static Hook wrap(std::function<void(Form &, const QString &)> hook)
    {
        if (!hook)
            return {};
        return [hook = std::move(hook)](QWidget &form, const QString &parameter) {
            hook(static_cast<Form &>(form), parameter);
        };
    }

    QHash<int, Entry> m_entries;
};

// What the bar's actions reach besides pages: the databases to open and
// close, and the host forms of foreign programs. Each is empty until its
// module is linked in.
struct ModuleServices
{
    // False when the database did not open (its error was shown).
    std::function<bool()> openOfficeDb;
    std::function<void()> closeOfficeDb;
    std::function<void()> closeAddressDb;
    AppHostFactory appHosts;
    // The go-home request other programs send: the web page shows the
    // homepage when it was opened already.
    std::function<void()> homePageRequest;
    // The launcher's program folder, ending in "/"; programs of the suite
    // lie in its bin/.
    QString programFolder;
    // Docks the page of an action as its button would, with a parameter.
    std::function<void(ButtonAction, const QString &)> dockPage;
};

// The one place where the suite's modules are made known to the launcher.
void RegisterModules(ModulePages &pages, ModuleServices &services);
