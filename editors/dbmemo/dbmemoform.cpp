#include "editors/dbmemo/dbmemoform.h"

#include "editors/dbmemo/memofieldwrite.h"
#include "editors/textedit/editorbox.h"
#include "foundation/folders.h"
#include "foundation/messages.h"
#include "foundation/siteaddresses.h"
#include "foundation/texts.h"
#include "foundation/widgets/shellopen.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// One flag for every memo dialog: modal editing is in progress.
bool s_modal = false;

struct ButtonName
{
    const char *action;
    const char *button;
};

constexpr ButtonName ButtonNames[] = {
    {"acNew", "btNew"},       {"acOpen", "btOpen"},       {"acSave", "btSave"},
    {"acPrint", "btPrint"},   {"SearchFind", "btSearch"}, {"SearchReplace", "btRepl"},
    {"EditUndo", "btBack"},   {"EditDelete", "btDel"},    {"EditCut", "btCut"},
    {"EditCopy", "btCopy"},   {"EditPaste", "btInsert"},  {"acCancel", "btCancel"},
    {"acExit", "btExit"},
};

} // namespace

TdbMemoForm::TdbMemoForm(QWidget *parent) : TTextForm(parent), m_dbMemo(new TDBMemo(this))
{
    setObjectName(u"dbMemoForm"_s);
    DBMemo()->setObjectName(u"DBMemo"_s);
    DBMemo()->hide();
    DataSource.setObjectName(u"DataSource"_s);
    toolBar()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    nameToolButtons();
    addHtmlButton();
    extendHelpMenu();
    setTitel();
}

bool TdbMemoForm::modalEditing()
{
    return s_modal;
}

void TdbMemoForm::nameToolButtons()
{
    for (const ButtonName &name : ButtonNames) {
        auto *action = findChild<QAction *>(QString::fromLatin1(name.action), Qt::FindDirectChildrenOnly);
        Q_ASSERT(action);
        toolBar()->widgetForAction(action)->setObjectName(QString::fromLatin1(name.button));
    }
}

void TdbMemoForm::addHtmlButton()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(u"pmHtml"_s);
    QAction *heading = menu->addAction(u"** HTML **"_s);
    heading->setEnabled(false);
    menu->addActions(htmlActions());
    m_btHtm = new QToolButton(this);
    m_btHtm->setObjectName(u"btHtm"_s);
    m_btHtm->setText(u"HTML"_s);
    m_btHtm->setToolTip(u"HTML einfügen"_s);
    m_btHtm->setMenu(menu);
    m_btHtm->setPopupMode(QToolButton::InstantPopup);
    m_btHtm->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *exit = findChild<QAction *>(u"acCancel"_s, Qt::FindDirectChildrenOnly);
    toolBar()->insertWidget(exit, m_btHtm);
}

void TdbMemoForm::extendHelpMenu()
{
    m_mnShop = new QAction(u"Online Shop"_s, this);
    m_mnShop->setObjectName(u"mnShop"_s);
    connect(m_mnShop, &QAction::triggered, this, [] { ShellOpen(SiteAddresses::shop()); });
    mnHelp()->insertAction(mnInfo(), m_mnShop);
    mnHelp()->insertSeparator(mnInfo());
    mnInfo()->setVisible(true);
    mnHelp()->menuAction()->setVisible(ApplicationTitle() == u"Edit");
}

void TdbMemoForm::showEvent(QShowEvent *event)
{
    TTextForm::showEvent(event);
    if (event->spontaneous())
        return;
    m_modified = false;
    if (m_keepChanges)
        mText()->document()->setModified(true);
}

QString TdbMemoForm::formText(FormText which) const
{
    switch (which) {
    case FormText::DeleteAll:
        return TranslateText(u"q_del_all"_s, u"Inhalt wirklich löschen?"_s);
    case FormText::OpenFailed:
        return TranslateText(u"e_open_file"_s, u"Datei kann nicht geladen werden!"_s);
    case FormText::Saved:
        return TranslateText(u"i_save_file"_s, u"Datei gespeichert"_s);
    case FormText::SaveFailed:
        return TranslateText(u"e_save"_s, u"Fehler beim Speichern"_s);
    case FormText::Printed:
        return u"Printing finished"_s;
    }
    return TTextForm::formText(which);
}

void TdbMemoForm::documentSaved()
{
    if (mText()->document()->isModified())
        m_modified = true;
    mText()->document()->setModified(false);
}

QString TdbMemoForm::openPreset() const
{
    return Dateiname();
}

bool TdbMemoForm::CheckFileSave()
{
    finishLoading();
    return true;
}

void TdbMemoForm::setStatus()
{
    statusText()->setText(u"Line: "_s + QString::number(mText()->textCursor().blockNumber() + 1));
}

void TdbMemoForm::setTitel(const QString &Titel)
{
    setWindowTitle(u"Edit: "_s + (Titel.isEmpty() ? ShortenPath(Dateiname(), 70) : Titel));
    setStatus();
}

bool TdbMemoForm::changed() const
{
    return mText()->document()->isModified() || m_modified;
}

bool TdbMemoForm::showModally()
{
    s_modal = true;
    runModal();
    s_modal = false;
    return changed();
}

void TdbMemoForm::putText(const QString &text)
{
    finishLoading();
    mText()->setPlainText(text);
    mText()->document()->setModified(false);
}

bool TdbMemoForm::reshowWithChanges()
{
    // A text that could not go where it belongs comes back to the user, who
    // may shorten it, save it to a file or give it up with "Abbruch".
    const bool saved = m_modified;
    m_keepChanges = true;
    showModally();
    m_keepChanges = false;
    m_modified = m_modified || saved;
    return mText()->document()->isModified();
}

bool TdbMemoForm::exec(DataSet *ds, const QString &Field, const QString &Titel, bool Resul)
{
    struct Binding
    {
        TdbMemoForm &form;
        ~Binding()
        {
            form.DBMemo()->link().setFieldName(QString());
            form.DBMemo()->link().setDataSource(nullptr);
            form.DataSource.setDataSet(nullptr);
        }
    } binding{*this};
    DBMemo()->link().setFieldName(QString());
    DataSource.setDataSet(ds);
    DBMemo()->link().setDataSource(&DataSource);
    DBMemo()->link().setFieldName(Field);
    return exec(DBMemo(), Titel, Resul);
}

bool TdbMemoForm::exec(TDBMemo *m, const QString &Titel, bool ReadOnly)
{
    TDataSource *source = m->link().dataSource();
    MemoFieldWrite target(source ? source->dataSet() : nullptr, m->link().fieldName());
    setTitel(Titel.isEmpty() ? target.fieldName() : Titel);
    putText(target.text());
    mText()->setReadOnly(ReadOnly);
    showModally();
    if (ReadOnly)
        mText()->document()->setModified(false);
    bool pending = mText()->document()->isModified();
    while (pending && !target.write(mText()->toPlainText()))
        pending = reshowWithChanges();
    mText()->setReadOnly(false);
    return changed();
}

bool TdbMemoForm::exec(QStringList &s, const QString &Titel, bool Resul)
{
    setTitel(Titel);
    putText(s.join(u'\n'));
    if (showModally() && Resul)
        s = mText()->toPlainText().split(u'\n');
    return changed();
}

bool TdbMemoForm::execStr(QString &s, const QString &Titel, bool Resul)
{
    setTitel(Titel);
    putText(s);
    if (showModally() && Resul)
        s = mText()->toPlainText();
    return changed();
}

bool TdbMemoForm::exec(const QString &d, const QString &Titel, bool Resul)
{
    Q_UNUSED(Resul);
    setDateiname(ExpandPath(d));
    setTitel(Titel.isEmpty() ? ShortenPath(d, 70) : Titel);
    putText(QString());
    // A file that does not read is not offered for editing: saving the
    // empty text would replace it.
    if (QFileInfo::exists(Dateiname()) && !LoadFile(Dateiname(), formText(FormText::OpenFailed)))
        return false;
    finishLoading();
    mText()->document()->setModified(false);
    showModally();
    bool pending = mText()->document()->isModified();
    while (pending && AskYesNo(TranslateText(u"q_save_file"_s, u"Daten noch speichern?"_s))) {
        mnSaveClick();
        pending = mText()->document()->isModified() && reshowWithChanges();
    }
    return changed();
}

bool TdbMemoForm::editText(QString &text, const QString &title)
{
    return execStr(text, title, true);
}
