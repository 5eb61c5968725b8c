#include "launcher/modulepages.h"

ModulePages::~ModulePages()
{
    destroyPages();
}

void ModulePages::addFactory(ButtonAction action, std::function<QWidget *()> create, Hook prepare,
                             Hook opened)
{
    Q_ASSERT(create);
    m_entries.insert(int(action), Entry{std::move(create), std::move(prepare), std::move(opened), {}});
}

void ModulePages::remove(ButtonAction action)
{
    const Entry entry = m_entries.take(int(action));
    delete entry.form;
}

QWidget *ModulePages::form(ButtonAction action)
{
    auto entry = m_entries.find(int(action));
    if (entry == m_entries.end())
        return nullptr;
    if (!entry->form)
        entry->form = entry->create();
    return entry->form;
}

QWidget *ModulePages::built(ButtonAction action) const
{
    const auto entry = m_entries.constFind(int(action));
    return entry == m_entries.constEnd() ? nullptr : entry->form.data();
}

void ModulePages::prepare(ButtonAction action, const QString &parameter)
{
    const auto entry = m_entries.constFind(int(action));
    if (entry != m_entries.constEnd() && entry->prepare && entry->form)
        entry->prepare(*entry->form, parameter);
}

void ModulePages::opened(ButtonAction action, const QString &parameter)
{
    const auto entry = m_entries.constFind(int(action));
    if (entry != m_entries.constEnd() && entry->opened && entry->form && !parameter.isEmpty())
        entry->opened(*entry->form, parameter);
}

void ModulePages::destroyPages()
{
    for (Entry &entry : m_entries)
        delete entry.form.data();
}
