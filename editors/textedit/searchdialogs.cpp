#include "editors/textedit/searchdialogs.h"

#include "editors/textedit/searchdialog.h"

SearchDialogs::SearchDialogs(QWidget *window, Guard guard, std::function<QString()> selection, Find find,
                             Replace replace, Replace replaceAll)
    : m_window(window), m_guard(std::move(guard)), m_selection(std::move(selection)), m_find(std::move(find)),
      m_replace(std::move(replace)), m_replaceAll(std::move(replaceAll))
{
}

TSearchDialog *SearchDialogs::wired(QPointer<TSearchDialog> &dialog, bool replacing)
{
    if (!dialog) {
        dialog = new TSearchDialog(replacing ? TSearchDialog::Mode::Replace : TSearchDialog::Mode::Find, m_window);
        QObject::connect(dialog, &TSearchDialog::findRequested, m_window,
                         [this](const SearchOptions &options) { search(options); });
        if (replacing) {
            QObject::connect(dialog, &TSearchDialog::replaceRequested, m_window,
                             [this](const SearchOptions &options, const QString &replacement) {
                                 replaceNext(options, replacement);
                             });
            QObject::connect(dialog, &TSearchDialog::replaceAllRequested, m_window,
                             [this](const SearchOptions &options, const QString &replacement) {
                                 replaceAll(options, replacement);
                             });
        }
    }
    const QString selection = m_selection();
    if (!selection.isEmpty())
        dialog->setSearchText(selection);
    return dialog;
}

TSearchDialog *SearchDialogs::find()
{
    return wired(m_findDialog, false);
}

TSearchDialog *SearchDialogs::replace()
{
    return wired(m_replaceDialog, true);
}

void SearchDialogs::showFind()
{
    TSearchDialog *dialog = find();
    dialog->show();
    dialog->raise();
}

void SearchDialogs::showReplace()
{
    TSearchDialog *dialog = replace();
    dialog->show();
    dialog->raise();
}

void SearchDialogs::findNext()
{
    if (m_lastSearch)
        search(*m_lastSearch);
    else
        showFind();
}

void SearchDialogs::hide()
{
    for (TSearchDialog *dialog : {m_findDialog.data(), m_replaceDialog.data()}) {
        if (dialog)
            dialog->hide();
    }
}

bool SearchDialogs::allowed(const SearchOptions &options, bool replacing)
{
    if (m_guard && !m_guard(replacing))
        return false;
    m_lastSearch = options;
    return true;
}

void SearchDialogs::search(const SearchOptions &options)
{
    if (allowed(options, false))
        m_find(options);
}

void SearchDialogs::replaceNext(const SearchOptions &options, const QString &replacement)
{
    if (allowed(options, true))
        m_replace(options, replacement);
}

void SearchDialogs::replaceAll(const SearchOptions &options, const QString &replacement)
{
    if (allowed(options, true))
        m_replaceAll(options, replacement);
}
