#pragma once

#include "editors/textedit/searchdialogs.h"
#include "editors/textedit/textsearch.h"
#include "foundation/textfile.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class DocumentLoader;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class TEditorBox;
class TSearchDialog;

// The plain-text editor: a text box with its own menu bar, tool bar and
// status line. It works as a top-level window and, unchanged, as a page
// inside another window (the launcher puts it into its client panel); closing
// it either way asks about unsaved changes first.
class TTextForm : public QWidget
{
    Q_OBJECT

public:
    explicit TTextForm(QWidget *parent = nullptr);
    ~TTextForm() override;

    TEditorBox *Editor() const { return m_editor; }
    // Full path of the current file; empty for a new document.
    QString Dateiname() const { return m_dateiname; }
    void setDateiname(const QString &fileName) { m_dateiname = fileName; }
    // True while the form runs as a modal dialog through exec.
    bool execModul() const { return m_execModul; }
    // True while a large file is still going into the text box.
    bool isLoading() const;

    // Edits lines as a modal dialog; true when the text was changed. The
    // edited text stays in the text box.
    bool exec(const QString &Titel, const QStringList &s, QString *Resul = nullptr);
    // Asks to save unsaved changes; false when the user cancelled.
    virtual bool CheckFileSave();
    virtual void setStatus();
    virtual void setTitel(const QString &Titel = QString());
    // False for a read-only text box, after saying so.
    bool canSave();

    // Loads a file into the text box; on failure shows errorText and keeps
    // the text as it was.
    bool LoadFile(const QString &fileName, const QString &errorText);

    void mnNewClick();
    void mnOpenClick();
    void mnSaveClick();
    void mnSaveAsClick();
    void mnPrintClick();
    void mnExitClick();
    void mnCancelClick();
    void mnFontClick();
    void mnZeilenumbruchClick();
    void mnHomeClick();
    void acHtmlExec(QAction *sender);
    void FormDropFiles(const QStringList &files);

    // The modeless find and replace dialogs; created on first use.
    TSearchDialog *findDialog();
    TSearchDialog *replaceDialog();
    void findNext();

signals:
    // A file has gone completely into the text box.
    void loaded();
    // The form was closed (as a window or as a page).
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    QMenu *mnHelp() const { return m_mnHelp; }
    QAction *mnHome() const { return m_mnHome; }
    QAction *mnInfo() const { return m_mnInfo; }
    QToolBar *toolBar() const { return m_toolBar; }
    QLabel *statusText() const { return m_statusText; }
    const QList<QAction *> &htmlActions() const { return m_htmlActions; }

    // The messages in which the editor forms differ.
    enum class FormText { DeleteAll, OpenFailed, Saved, SaveFailed, Printed };
    virtual QString formText(FormText which) const;
    // Runs after a successful write, before it is reported.
    virtual void documentSaved() {}
    // The file name the open dialog starts with.
    virtual QString openPreset() const { return QString(); }

    // Shows the form modally until it closes; true when the text box was
    // left modified. A docked form is a window of its own meanwhile.
    bool runModal();
    void finishLoading();

private:
    void FormCreate();
    void createActions();
    void createMenus();
    void createToolBar();
    QAction *addAction(const QString &name, const QString &caption, const QString &hint,
                       const QString &icon = QString());
    bool saveDocument(bool askName);
    void updateEditActions();
    QFont printedFont() const;

    TEditorBox *m_editor = nullptr;
    DocumentLoader *m_loader = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_toolBar = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusText = nullptr;
    QMenu *m_mnHelp = nullptr;
    QAction *m_mnHome = nullptr;
    QAction *m_mnInfo = nullptr;
    QAction *m_mnCancel = nullptr;
    QAction *m_mnZeilenumbruch = nullptr;
    QAction *m_acUndo = nullptr;
    QAction *m_acCut = nullptr;
    QAction *m_acCopy = nullptr;
    QAction *m_acDelete = nullptr;
    QList<QAction *> m_htmlActions;
    SearchDialogs m_searchDialogs;

    QString m_dateiname;
    // The format the current file was read in; empty for a new document.
    std::optional<TextFormat> m_format;
    bool m_execModul = false;
    bool m_shownBefore = false;
};
