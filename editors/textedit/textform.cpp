#include "editors/textedit/textform.h"

#include "editors/textedit/documentloader.h"
#include "editors/textedit/editorbox.h"
#include "editors/textedit/htmltagrule.h"
#include "foundation/siteaddresses.h"
#include "foundation/savefiledialog.h"
#include "foundation/error.h"
#include "foundation/folders.h"
#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/widgets/guarded.h"
#include "foundation/widgets/printlines.h"
#include "foundation/widgets/shellopen.h"
#include "foundation/textfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString FileFilter =
    QStringLiteral("Textdateien, *.txt (*.txt);;Alle Dateien, *.* (*)");

struct HtmlEntry
{
    const char *name;
    const char *caption;
    const char *submenu; // nullptr: directly in the "&Html" menu
};

// Order and grouping of the "&Html" menu; the tag is part of each caption.
constexpr HtmlEntry HtmlEntries[] = {
    {"acH1", "<H1>", "Titel"},
    {"acH2", "<H2>", "Titel"},
    {"acH3", "<H3>", "Titel"},
    {"acH4", "<H4>", "Titel"},
    {"acB", "Fett <b>", "Formatierung"},
    {"acI", "Kursiv <i>", "Formatierung"},
    {"acU", "Unterstrichen <u>", "Formatierung"},
    {"acP", "Absatz <p>", "Steuerung"},
    {"acBR", "Umbruch <br>", "Steuerung"},
    {"acHR", "Linie <hr>", "Steuerung"},
    {"acLi", "Aufzählung <li>", "Steuerung"},
    {"acA", "Link <a>", nullptr},
    {"acImg", "Bild einfügen <img>", nullptr},
    {"acX", "Tags löschen <x>", nullptr},
};

// The text box uses "\n" only; the file's own line ends are restored on
// saving. One pass: QString::replace moves the tail for every match, which
// takes seconds on a file of many megabytes.
QString withNewlines(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    const QChar *c = text.constData();
    const QChar *const end = c + text.size();
    for (; c != end; ++c) {
        if (*c != u'\r')
            *out++ = *c;
        else if (c + 1 == end || c[1] != u'\n')
            *out++ = u'\n';
    }
    result.truncate(out - result.constData());
    return result;
}

} // namespace

TTextForm::TTextForm(QWidget *parent)
    : QWidget(parent), m_editor(new TEditorBox(this)), m_searchDialogs(this, m_editor, [this](bool replacing) {
          if (replacing)
              return canSave();
          finishLoading();
          return true;
      })
{
    setObjectName(QStringLiteral("TextForm"));
    setWindowTitle(QStringLiteral("Editor"));
    resize(760, 560);

    m_editor->setObjectName(QStringLiteral("Editor"));
    m_loader = new DocumentLoader(m_editor);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_statusText = new QLabel(m_statusBar);
    m_statusBar->addWidget(m_statusText, 1);

    createActions();
    createMenus();
    createToolBar();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_statusBar);

    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, &TTextForm::setStatus);
    connect(m_editor, &QPlainTextEdit::copyAvailable, this, &TTextForm::updateEditActions);
    connect(m_editor, &QPlainTextEdit::undoAvailable, this, &TTextForm::updateEditActions);
    connect(m_editor, &TEditorBox::filesDropped, this,
            Guarded<const QStringList &>([this](const QStringList &files) { FormDropFiles(files); }));
    connect(m_loader, &DocumentLoader::loaded, this, [this] {
        m_editor->document()->setModified(m_execModul);
        setStatus();
        emit loaded();
    });
    setFocusProxy(m_editor);

    FormCreate();
}

TTextForm::~TTextForm() = default;

QAction *TTextForm::addAction(const QString &name, const QString &caption, const QString &hint,
                              const QString &icon)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    if (!hint.isEmpty()) {
        // Hints are "short|long": the short one is the tool tip, the long one
        // goes to the status line.
        action->setToolTip(hint.section(u'|', 0, 0));
        action->setStatusTip(hint.section(u'|', -1));
    }
    if (!icon.isEmpty())
        action->setIcon(QIcon::fromTheme(icon));
    // The shortcuts act while the focus is inside this form, so that a
    // docked form does not take the keys of its host window.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QWidget::addAction(action);
    return action;
}

void TTextForm::createActions()
{
    connect(addAction(QStringLiteral("acNew"), QStringLiteral("&Neu"),
                      QStringLiteral("Neu|Neues Dokument anlegen"), QStringLiteral("document-new")),
            &QAction::triggered, this, Guarded([this] { mnNewClick(); }));
    QAction *open = addAction(QStringLiteral("acOpen"), QStringLiteral("&Öffnen ..."),
                              QStringLiteral("Öffnen|Datei öffnen"), QStringLiteral("document-open"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, Guarded([this] { mnOpenClick(); }));
    QAction *save = addAction(QStringLiteral("acSave"), QStringLiteral("&Speichern"),
                              QStringLiteral("Speichern|Datei speichern"), QStringLiteral("document-save"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, Guarded([this] { mnSaveClick(); }));
    connect(addAction(QStringLiteral("acSaveAs"), QStringLiteral("Speichern &unter ..."),
                      QStringLiteral("Speichern unter|Datei unter neuem Namen speichern"),
                      QStringLiteral("document-save-as")),
            &QAction::triggered, this, Guarded([this] { mnSaveAsClick(); }));
    connect(addAction(QStringLiteral("acPrint"), QStringLiteral("&Drucken..."),
                      QStringLiteral("Drucken|Text drucken"), QStringLiteral("document-print")),
            &QAction::triggered, this, Guarded([this] { mnPrintClick(); }));
    m_mnCancel = addAction(QStringLiteral("acCancel"), QStringLiteral("&Abbruch"),
                           QStringLiteral("Abbruch|Änderungen verwerfen und schliessen"),
                           QStringLiteral("dialog-cancel"));
    connect(m_mnCancel, &QAction::triggered, this, Guarded([this] { mnCancelClick(); }));
    m_mnCancel->setVisible(false);
    connect(addAction(QStringLiteral("acExit"), QStringLiteral("&Schliessen"),
                      QStringLiteral("Schliessen|Editor schliessen"),
                      QStringLiteral("window-close")),
            &QAction::triggered, this, Guarded([this] { mnExitClick(); }));

    m_acUndo = addAction(QStringLiteral("EditUndo"), QStringLiteral("&Rückgängig"),
                         QStringLiteral("Rückgängig|Letzte Änderung rückgängig machen"),
                         QStringLiteral("edit-undo"));
    m_acUndo->setShortcut(QKeySequence::Undo);
    connect(m_acUndo, &QAction::triggered, m_editor, &QPlainTextEdit::undo);
    m_acCut = addAction(QStringLiteral("EditCut"), QStringLiteral("&Ausschneiden"),
                        QStringLiteral("Ausschneiden|Markierung ausschneiden und in die "
                                       "Zwischenablage verschieben"),
                        QStringLiteral("edit-cut"));
    m_acCut->setShortcut(QKeySequence::Cut);
    connect(m_acCut, &QAction::triggered, m_editor, &TEditorBox::cutToClipboard);
    m_acCopy = addAction(QStringLiteral("EditCopy"), QStringLiteral("&Kopieren"),
                         QStringLiteral("Kopieren|Markierung kopieren und in die "
                                        "Zwischenablage einfügen"),
                         QStringLiteral("edit-copy"));
    m_acCopy->setShortcut(QKeySequence::Copy);
    connect(m_acCopy, &QAction::triggered, m_editor, &TEditorBox::copyToClipboard);
    QAction *paste = addAction(QStringLiteral("EditPaste"), QStringLiteral("&Einfügen"),
                               QStringLiteral("Einfügen|Inhalt der Zwischenablage einfügen"),
                               QStringLiteral("edit-paste"));
    paste->setShortcut(QKeySequence::Paste);
    connect(paste, &QAction::triggered, m_editor, &TEditorBox::pasteFromClipboard);
    m_acDelete = addAction(QStringLiteral("EditDelete"), QStringLiteral("&Löschen"),
                           QStringLiteral("Löschen|Markierung löschen"),
                           QStringLiteral("edit-delete"));
    m_acDelete->setShortcut(QKeySequence::Delete);
    connect(m_acDelete, &QAction::triggered, m_editor, &TEditorBox::deleteSelection);
    QAction *selectAll = addAction(QStringLiteral("EditSelectAll"),
                                   QStringLiteral("Alles &markieren"),
                                   QStringLiteral("Alles markieren|Gesamten Text markieren"),
                                   QStringLiteral("edit-select-all"));
    selectAll->setShortcut(QKeySequence::SelectAll);
    connect(selectAll, &QAction::triggered, m_editor, &QPlainTextEdit::selectAll);

    QAction *find = addAction(QStringLiteral("SearchFind"), QStringLiteral("&Suchen..."),
                              QStringLiteral("Suchen|Angegebenen Text suchen"),
                              QStringLiteral("edit-find"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, this, [this] { m_searchDialogs.showFind(); });
    QAction *findNext = addAction(QStringLiteral("SearchFindNext"),
                                  QStringLiteral("&Weitersuchen"),
                                  QStringLiteral("Weitersuchen|Letzte Suche wiederholen"));
    findNext->setShortcut(QKeySequence(Qt::Key_F3));
    connect(findNext, &QAction::triggered, this, &TTextForm::findNext);
    QAction *replace = addAction(QStringLiteral("SearchReplace"), QStringLiteral("&Ersetzen"),
                                 QStringLiteral("Ersetzen|Angegebenen Text durch neuen Text "
                                                "ersetzen"),
                                 QStringLiteral("edit-find-replace"));
    connect(replace, &QAction::triggered, this, [this] { m_searchDialogs.showReplace(); });

    m_mnZeilenumbruch = addAction(QStringLiteral("mnZeilenumbruch"),
                                  QStringLiteral("&Zeilenumbruch"), QString());
    m_mnZeilenumbruch->setCheckable(true);
    // The text box starts wrapping, and the check mark says so.
    m_mnZeilenumbruch->setChecked(true);
    connect(m_mnZeilenumbruch, &QAction::triggered, this, Guarded([this] { mnZeilenumbruchClick(); }));
    connect(addAction(QStringLiteral("mnFont"), QStringLiteral("Schriftart"), QString()),
            &QAction::triggered, this, Guarded([this] { mnFontClick(); }));

    for (const HtmlEntry &entry : HtmlEntries) {
        QAction *action = addAction(QString::fromLatin1(entry.name),
                                    QString::fromUtf8(entry.caption), QString());
        connect(action, &QAction::triggered, this, Guarded([this, action] { acHtmlExec(action); }));
        m_htmlActions.append(action);
    }

    m_mnHome = addAction(QStringLiteral("mnHome"), QStringLiteral("Homepage"), QString());
    connect(m_mnHome, &QAction::triggered, this, Guarded([this] { mnHomeClick(); }));
    m_mnInfo = addAction(QStringLiteral("mnInfo"), QStringLiteral("Info"), QString());
    m_mnInfo->setVisible(false);

    m_editor->setContextActions({m_acUndo, m_acCut, m_acCopy, paste, m_acDelete, selectAll});
    updateEditActions();
}

void TTextForm::createMenus()
{
    const auto action = [this](const char *name) {
        return findChild<QAction *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };

    QMenu *file = m_menuBar->addMenu(QStringLiteral("&Datei"));
    file->addActions({action("acNew"), action("acOpen"), action("acSave"), action("acSaveAs"),
                      action("acPrint")});
    file->addSeparator();
    file->addActions({m_mnCancel, action("acExit")});

    QMenu *edit = m_menuBar->addMenu(QStringLiteral("&Bearbeiten"));
    edit->addAction(m_acUndo);
    edit->addSeparator();
    edit->addActions({m_acCut, m_acCopy, action("EditPaste"), m_acDelete});
    edit->addSeparator();
    edit->addAction(action("EditSelectAll"));

    QMenu *search = m_menuBar->addMenu(QStringLiteral("&Suchen"));
    search->addActions(
        {action("SearchFind"), action("SearchFindNext"), action("SearchReplace")});

    QMenu *extras = m_menuBar->addMenu(QStringLiteral("&Extras"));
    extras->addActions({m_mnZeilenumbruch, action("mnFont")});

    QMenu *html = m_menuBar->addMenu(QStringLiteral("&Html"));
    QMap<QString, QMenu *> submenus;
    for (qsizetype i = 0; i < m_htmlActions.size(); ++i) {
        const HtmlEntry &entry = HtmlEntries[i];
        if (!entry.submenu) {
            if (m_htmlActions[i]->objectName() == u"acX")
                html->addSeparator();
            html->addAction(m_htmlActions[i]);
            continue;
        }
        const QString title = QString::fromLatin1(entry.submenu);
        QMenu *&submenu = submenus[title];
        if (!submenu)
            submenu = html->addMenu(title);
        submenu->addAction(m_htmlActions[i]);
    }

    m_mnHelp = m_menuBar->addMenu(QStringLiteral("&Hilfe"));
    m_mnHelp->addActions({m_mnHome, m_mnInfo});
    m_mnHelp->menuAction()->setVisible(false);
}

void TTextForm::createToolBar()
{
    const QStringList names = {
        QStringLiteral("acNew"),        QStringLiteral("acOpen"),
        QStringLiteral("acSave"),       QStringLiteral("acPrint"),
        QString(),                      QStringLiteral("SearchFind"),
        QStringLiteral("SearchReplace"), QString(),
        QStringLiteral("EditUndo"),     QStringLiteral("EditDelete"),
        QStringLiteral("EditCut"),      QStringLiteral("EditCopy"),
        QStringLiteral("EditPaste"),    QString(),
        QStringLiteral("acCancel"),     QStringLiteral("acExit"),
    };
    for (const QString &name : names) {
        if (name.isEmpty())
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(findChild<QAction *>(name, Qt::FindDirectChildrenOnly));
    }
}

void TTextForm::FormCreate()
{
    setAcceptDrops(true);
    if (!m_dateiname.isEmpty() && QFileInfo(m_dateiname).isFile())
        LoadFile(m_dateiname, QStringLiteral("Datei kann nicht geladen werden!"));
    setTitel();
}

void TTextForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the task bar is not a new showing; its
    // changes must stay marked.
    if (event->spontaneous())
        return;
    // Only the first showing starts unmodified: a text kept after "Nein" to
    // the save question, or a page docked again, still has its changes.
    if (!m_shownBefore)
        m_editor->document()->setModified(false);
    m_shownBefore = true;
    m_mnCancel->setVisible(m_execModul);
    setStatus();
}

void TTextForm::closeEvent(QCloseEvent *event)
{
    if (!CheckFileSave()) {
        event->ignore();
        return;
    }
    m_searchDialogs.hide();
    event->accept();
    emit closed();
}

bool TTextForm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (tip.isEmpty())
            m_statusBar->clearMessage();
        else
            m_statusBar->showMessage(tip);
        return true;
    }
    return QWidget::event(event);
}

void TTextForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!TEditorBox::localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TTextForm::dropEvent(QDropEvent *event)
{
    const QStringList files = TEditorBox::localFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    FormDropFiles(files);
}

bool TTextForm::isLoading() const
{
    return m_loader->isLoading();
}

void TTextForm::finishLoading()
{
    m_loader->finish();
}

bool TTextForm::exec(const QString &Titel, const QStringList &s, QString *Resul)
{
    Q_UNUSED(Resul);
    m_loader->cancel();
    setTitel(Titel);
    m_editor->setPlainText(s.join(u'\n'));
    m_editor->document()->setModified(false);
    return runModal();
}

bool TTextForm::runModal()
{
    m_execModul = true;
    // A form docked into another window becomes a window of its own for the
    // time of the dialog and goes back into its place afterwards.
    const bool wasVisible = isVisible();
    const Qt::WindowFlags flags = windowFlags();
    const Qt::WindowModality modality = windowModality();
    hide();
    Qt::WindowFlags shown = isWindow() ? flags : flags | Qt::Dialog;
    // Opened from a dialog that stays on top (the tool dialog), it must stand above it.
    if (const QWidget *opener = QApplication::activeModalWidget();
        opener && opener->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        shown |= Qt::WindowStaysOnTopHint;
    if (shown != flags)
        setWindowFlags(shown);
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    const QMetaObject::Connection quit =
        connect(this, &TTextForm::closed, &loop, &QEventLoop::quit);
    show();
    loop.exec(QEventLoop::DialogExec);
    disconnect(quit);
    m_execModul = false;
    // Read before the form shows again, which clears the flag.
    const bool modified = m_editor->document()->isModified();
    hide();
    setWindowModality(modality);
    if (windowFlags() != flags)
        setWindowFlags(flags);
    if (wasVisible)
        show();
    m_mnCancel->setVisible(false);
    return modified;
}

QString TTextForm::formText(FormText which) const
{
    switch (which) {
    case FormText::DeleteAll:
        return QStringLiteral("Inhalt wirklich löschen?");
    case FormText::OpenFailed:
        return QStringLiteral("Datei kann nicht geladen werden!");
    case FormText::Saved:
        return QStringLiteral("Datei gespeichert");
    case FormText::SaveFailed:
        return QStringLiteral("Fehler beim Speichern");
    case FormText::Printed:
        return QStringLiteral("Druck beendet");
    }
    return QString();
}

bool TTextForm::CheckFileSave()
{
    // A half-loaded text must not stay behind under the file's name.
    finishLoading();
    if (!m_editor->document()->isModified())
        return true;
    const Interaction::Button answer = MsgDialog(
        QStringLiteral("Speichern %1?").arg(m_dateiname), Interaction::DialogType::Confirmation,
        Interaction::Yes | Interaction::No | Interaction::Cancel, LineMarks::Keep);
    if (answer == Interaction::No)
        return true;
    if (answer != Interaction::Yes)
        return false;
    // Closing after a save that did not happen would lose the text.
    return saveDocument(false);
}

void TTextForm::setStatus()
{
    m_statusText->setText(u"Zeile: " + QString::number(m_editor->textCursor().blockNumber() + 1));
}

void TTextForm::setTitel(const QString &Titel)
{
    setWindowTitle(u"Edit: " + (Titel.isEmpty() ? m_dateiname : Titel));
    setStatus();
}

bool TTextForm::canSave()
{
    finishLoading();
    if (!m_editor->isReadOnly())
        return true;
    ShowError(QStringLiteral("Read only mode"));
    return false;
}

bool TTextForm::LoadFile(const QString &fileName, const QString &errorText)
{
    QString text;
    TextFormat format;
    try {
        text = ReadTextFile(fileName, &format);
    } catch (const VelmoraError &) {
        ShowError(errorText);
        return false;
    }
    m_format = format;
    m_loader->start(withNewlines(text));
    return true;
}

void TTextForm::mnNewClick()
{
    if (!AskYesNo(formText(FormText::DeleteAll)))
        return;
    m_loader->cancel();
    m_editor->clear();
    m_dateiname.clear();
    m_format.reset();
    setTitel();
    m_editor->document()->setModified(m_execModul);
}

void TTextForm::mnOpenClick()
{
    const QString fileName = interaction().openFileName(
        {QStringLiteral("Oeffnen"), QDir::currentPath(), openPreset(), FileFilter});
    if (fileName.isEmpty())
        return;
    if (LoadFile(fileName, formText(FormText::OpenFailed))) {
        m_dateiname = fileName;
        setTitel();
    }
}

void TTextForm::FormDropFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;
    // Further files of the same drop are ignored.
    if (LoadFile(files.first(), QStringLiteral("Datei kann nicht geladen werden."))) {
        m_dateiname = files.first();
        setTitel();
    }
}

void TTextForm::mnSaveClick()
{
    saveDocument(false);
}

void TTextForm::mnSaveAsClick()
{
    saveDocument(true);
}

bool TTextForm::saveDocument(bool askName)
{
    if (!canSave())
        return false;
    if (m_dateiname.isEmpty() || askName) {
        const QString folder =
            m_dateiname.isEmpty() ? QDir::currentPath() : QFileInfo(m_dateiname).path();
        const QString fileName = AskSaveFileName(
            {QStringLiteral("Speichern unter"), folder, m_dateiname, FileFilter}, QStringLiteral(".txt"));
        if (fileName.isEmpty())
            return false;
        m_dateiname = fileName;
        setTitel();
    }
    const QString text = m_editor->toPlainText();
    const TextFormat format = m_format ? KeepFormatFor(*m_format, text) : WriteFormatFor(text);
    try {
        WriteTextFile(m_dateiname, text, format);
    } catch (const VelmoraError &) {
        ShowError(formText(FormText::SaveFailed));
        return false;
    }
    m_format = format;
    documentSaved();
    ShowMsg(formText(FormText::Saved), QStringLiteral("i"));
    return true;
}

void TTextForm::mnPrintClick()
{
    finishLoading();
    QPrinter printer;
    if (!interaction().choosePrinter(printer))
        return;
    QStringList lines{m_dateiname, QString()};
    lines += m_editor->toPlainText().split(u'\n');
    try {
        PrintLines(printer, lines, QString(), printedFont(), 0, 0, formText(FormText::Printed));
    } catch (const VelmoraError &error) {
        ShowError(error.message(), LineMarks::Keep);
    }
}

QFont TTextForm::printedFont() const
{
    QFont font = m_editor->font();
    // A size in pixels would shrink to the printer's far smaller dots.
    if (font.pointSizeF() <= 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / m_editor->logicalDpiY());
    return font;
}

void TTextForm::mnExitClick()
{
    close();
}

void TTextForm::mnCancelClick()
{
    m_editor->document()->setModified(false);
    close();
}

void TTextForm::mnFontClick()
{
    QFont font = m_editor->font();
    if (interaction().chooseFont(font))
        m_editor->setFont(font);
}

void TTextForm::mnZeilenumbruchClick()
{
    const bool wrap = m_mnZeilenumbruch->isChecked();
    m_editor->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_editor->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void TTextForm::mnHomeClick()
{
    ShellOpen(SiteAddresses::homepage());
}

void TTextForm::acHtmlExec(QAction *sender)
{
    finishLoading();
    if (!sender || m_editor->isReadOnly())
        return;
    const HtmlTagRule rule(HtmlTagRule::tagOf(sender->text(), sender->objectName()));
    const QString selection = m_editor->selectedText();
    if (rule.kind() == HtmlTagRule::Kind::Strip && selection.isEmpty())
        return;
    if (rule.needsSelection() && selection.isEmpty()) {
        ShowError(QStringLiteral("Nichts markiert!"));
        return;
    }
    QString address;
    if (rule.asksAddress()
        && !interaction().inputText(rule.addressCaption(), rule.addressPrompt(), address))
        return;
    m_editor->textCursor().insertText(rule.apply(selection, address));
}

TSearchDialog *TTextForm::findDialog()
{
    return m_searchDialogs.find();
}

TSearchDialog *TTextForm::replaceDialog()
{
    return m_searchDialogs.replace();
}

void TTextForm::findNext()
{
    m_searchDialogs.findNext();
}

void TTextForm::updateEditActions()
{
    const bool selected = m_editor->textCursor().hasSelection();
    m_acCut->setEnabled(selected);
    m_acCopy->setEnabled(selected);
    m_acDelete->setEnabled(selected);
    m_acUndo->setEnabled(m_editor->document()->isUndoAvailable());
}
