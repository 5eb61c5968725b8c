#include "editors/textedit/searchdialogs.h"

#include "editors/textedit/searchdialog.h"

SearchDialogs::SearchDialogs(QWidget *window, Find find, Replace replace, Replace replaceAll)
    : m_window(window), m_find(std::move(find)), m_replace(std::move(replace)), m_replaceAll(std::move(replaceAll))
{
}

TSearchDialog *SearchDialogs::wired(QPointer<TSearchDialog> &dialog, bool replacing, const QString &selection)
{
    if (!dialog) {
        dialog = new TSearchDialog(replacing ? TSearchDialog::Mode::Replace : TSearchDialog::Mode::Find, m_window);
        QObject::connect(dialog, &TSearchDialog::findRequested, m_window, m_find);
        if (replacing) {
            QObject::connect(dialog, &TSearchDialog::replaceRequested, m_window, m_replace);
            QObject::connect(dialog, &TSearchDialog::replaceAllRequested, m_window, m_replaceAll);
        }
    }
    if (!selection.isEmpty())
        dialog->setSearchText(selection);
    return dialog;
}

TSearchDialog *SearchDialogs::find(const QString &selection)
{
    return wired(m_findDialog, false, selection);
}

TSearchDialog *SearchDialogs::replace(const QString &selection)
{
    return wired(m_replaceDialog, true, selection);
}

void SearchDialogs::hide()
{
    for (TSearchDialog *dialog : {m_findDialog.data(), m_replaceDialog.data()}) {
        if (dialog)
            dialog->hide();
    }
}
