#pragma once

#include "editors/textedit/textsearch.h"

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class TSearchDialog;

// The find and the replace dialog of an editor window, each made on first
// use and wired to the window's handlers, which carry the search out.
class SearchDialogs
{
public:
    using Find = std::function<void(const SearchOptions &)>;
    using Replace = std::function<void(const SearchOptions &, const QString &)>;

    SearchDialogs(QWidget *window, Find find, Replace replace, Replace replaceAll);

    // The dialog, with selection as its search text unless that is empty.
    TSearchDialog *find(const QString &selection);
    TSearchDialog *replace(const QString &selection);
    void hide();

private:
    TSearchDialog *wired(QPointer<TSearchDialog> &dialog, bool replacing, const QString &selection);

    QWidget *m_window;
    Find m_find;
    Replace m_replace;
    Replace m_replaceAll;
    QPointer<TSearchDialog> m_findDialog;
    QPointer<TSearchDialog> m_replaceDialog;
};
