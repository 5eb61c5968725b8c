#pragma once

#include "editors/textedit/editorsearch.h"
#include "editors/textedit/textsearch.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TSearchDialog;

// The find and the replace dialog of an editor window, each made on first
// use, and the searches they ask for, carried out in the window's editor (a
// QTextEdit or a QPlainTextEdit with a selectedText()).
class SearchDialogs
{
public:
    using Find = std::function<void(const SearchOptions &)>;
    using Replace = std::function<void(const SearchOptions &, const QString &)>;
    // Asked before each search; false leaves the editor alone. replacing:
    // the search changes the text.
    using Guard = std::function<bool(bool replacing)>;

    template <typename Editor>
    SearchDialogs(QWidget *window, Editor *editor, Guard guard = {})
        : SearchDialogs(
              window, std::move(guard), [editor] { return editor->selectedText(); },
              [editor](const SearchOptions &options) { EditorSearch::findNext(*editor, options); },
              [editor](const SearchOptions &options, const QString &replacement) {
                  EditorSearch::replaceAndFindNext(*editor, options, replacement);
              },
              [editor](const SearchOptions &options, const QString &replacement) {
                  EditorSearch::replaceAll(*editor, options, replacement);
              })
    {
    }

    // The dialog, with the editor's selection as its search text unless
    // that is empty.
    TSearchDialog *find();
    TSearchDialog *replace();
    // The dialog as find(), shown and in front.
    void showFind();
    void showReplace();
    // The last search again; the find dialog when there was none.
    void findNext();
    void hide();

    void search(const SearchOptions &options);
    void replaceNext(const SearchOptions &options, const QString &replacement);
    void replaceAll(const SearchOptions &options, const QString &replacement);

private:
    SearchDialogs(QWidget *window, Guard guard, std::function<QString()> selection, Find find, Replace replace,
                  Replace replaceAll);
    TSearchDialog *wired(QPointer<TSearchDialog> &dialog, bool replacing);
    bool allowed(const SearchOptions &options, bool replacing);

    QWidget *m_window;
    Guard m_guard;
    std::function<QString()> m_selection;
    Find m_find;
    Replace m_replace;
    Replace m_replaceAll;
    QPointer<TSearchDialog> m_findDialog;
    QPointer<TSearchDialog> m_replaceDialog;
    std::optional<SearchOptions> m_lastSearch;
};
