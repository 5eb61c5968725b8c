#pragma once

#include "database_ui/datasource/memoeditor.h"
#include "database_ui/datasource/tdatasource.h"
#include "database_ui/widgets/tdbmemo.h"
#include "editors/textedit/textform.h"

#include <QString>
#include <QStringList>

class DataSet;
class QToolButton;

// The text editor as a modal dialog for a text that belongs to someone
// else: a memo field, a list of lines, a single text or a file. Every exec
// shows it once and is true when the text was left changed or was saved to
// a file on the way; what becomes of the text is the exec's business, so
// closing asks nothing.
class TdbMemoForm : public TTextForm, public MemoEditor
{
    Q_OBJECT

public:
    explicit TdbMemoForm(QWidget *parent = nullptr);

    TEditorBox *mText() const { return Editor(); }
    // The hidden memo through which exec(ds, ...) reaches a field.
    TDBMemo *DBMemo() const { return m_dbMemo; }
    TDataSource DataSource;
    // The text was saved to a file while it had changes, in this showing.
    bool Modified() const { return m_modified; }
    // Modal editing is in progress (in any form of this kind).
    static bool modalEditing();

    // The field Field of ds; readOnly keeps the text from being changed.
    bool exec(DataSet *ds, const QString &Field, const QString &Titel, bool Resul);
    // The field of the data-bound memo m, written back when changed; the
    // record is left in edit for the caller to post.
    bool exec(TDBMemo *m, const QString &Titel, bool ReadOnly);
    // Lines, written back into s only with Resul.
    bool exec(QStringList &s, const QString &Titel, bool Resul);
    bool execStr(QString &s, const QString &Titel, bool Resul);
    // The file d, saved on request.
    bool exec(const QString &d, const QString &Titel, bool Resul);
    // "Editor…" of the memo page and the grid's memo panel.
    bool editText(QString &text, const QString &title) override;

    void setStatus() override;
    void setTitel(const QString &Titel = QString()) override;
    // Closing never asks: the exec decides.
    bool CheckFileSave() override;

    QToolButton *btHtm() const { return m_btHtm; }
    QAction *mnShop() const { return m_mnShop; }
    // "Info" shows the about box, which the program supplies.
    QAction *mnInfoAction() const { return mnInfo(); }

protected:
    void showEvent(QShowEvent *event) override;
    QString formText(FormText which) const override;
    void documentSaved() override;
    QString openPreset() const override;

private:
    TDBMemo *m_dbMemo;

    void nameToolButtons();
    void addHtmlButton();
    void extendHelpMenu();
    bool showModally();
    // Shows the dialog again with the user's unsaved text; true when it is
    // still to be written.
    bool reshowWithChanges();
    void putText(const QString &text);
    bool changed() const;

    QToolButton *m_btHtm = nullptr;
    QAction *m_mnShop = nullptr;
    bool m_modified = false;
    bool m_keepChanges = false;
};
