#include "editors/rtfedit/rtfform.h"

#include "editors/rtfedit/pageprint.h"
#include "editors/rtfedit/paraattributes.h"
#include "editors/rtfedit/rtffile.h"
#include "editors/rtfedit/rtfruler.h"
#include "editors/rtfedit/rtftextedit.h"
#include "editors/rtfedit/rulerarithmetic.h"
#include "editors/rtfedit/updown.h"
#include "formats/rtf/rtfkept.h"
#include "foundation/folders.h"
#include "foundation/savefiledialog.h"
#include "foundation/messages.h"
#include "foundation/widgets/shellopen.h"
#include "foundation/widgets/guarded.h"

#include <QActionGroup>
#include <QIcon>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString FileFilter = QStringLiteral("Rich Text Files (*.rtf);;Text Files (*.txt)");

// Alignment numbers the buttons carry.
constexpr int AlignLeftTag = 0;
constexpr int AlignRightTag = 1;
constexpr int AlignCenterTag = 2;

QString familyOf(const QTextCharFormat &format, const QTextDocument *document)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? document->defaultFont().family() : families.first();
}

double pointSizeOf(const QTextCharFormat &format, const QTextDocument *document)
{
    return format.fontPointSize() > 0 ? format.fontPointSize()
                                      : document->defaultFont().pointSizeF();
}

// Arial, 13 pixels high: 10 points on a 96 dpi screen.
QTextCharFormat defaultFormat()
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontPointSize(10);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    format.setForeground(QColor(Qt::black));
    return format;
}

} // namespace

TRtfForm::TRtfForm(QWidget *parent)
    : QWidget(parent)
    , m_dfFont(defaultFormat())
    , m_cFont(defaultFormat())
    , m_menuBar(new QMenuBar(this))
    , m_toolBar(new QToolBar(this))
    , m_formatBar(new QToolBar(this))
    , m_ruler(new RtfRuler(this))
    , m_editor(new RtfTextEdit(this))
    , m_statusBar(new QStatusBar(this))
    , m_fontName(new QComboBox(this))
    , m_fontSize(new QLineEdit(this))
    , m_upDown(new UpDown(m_fontSize, 6, 48, 10, this))
    , m_searchDialogs(this, m_editor)
{
    setObjectName(QStringLiteral("RtfForm"));
    setWindowTitle(QStringLiteral("RTF Editor"));
    resize(640, 480);
    setAcceptDrops(true);

    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    m_editor->document()->setDefaultFont(font);
    m_editor->setFont(font);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_formatBar);
    layout->addWidget(m_ruler);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_statusBar);

    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addActions({m_find, m_replace});
        menu.addSeparator();
        menu.addActions({m_cut, m_copy, m_paste});
        menu.addSeparator();
        menu.addActions({m_font, m_attrCopy, m_attrPaste});
        if (!m_contextExtra.isEmpty()) {
            menu.addSeparator();
            menu.addActions(m_contextExtra);
        }
        menu.exec(m_editor->viewport()->mapToGlobal(at));
    });
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &TRtfForm::SelectionChange);
    connect(m_editor, &QTextEdit::selectionChanged, this, &TRtfForm::SelectionChange);
    connect(m_editor, &QTextEdit::textChanged, this, &TRtfForm::RichEditChange);
    connect(m_editor->document(), &QTextDocument::modificationChanged, this,
            &TRtfForm::ShowModifiedMark);
    connect(m_editor, &QTextEdit::copyAvailable, m_cut, &QAction::setEnabled);
    connect(m_editor, &QTextEdit::copyAvailable, m_copy, &QAction::setEnabled);
    connect(m_editor, &QTextEdit::undoAvailable, m_undo, &QAction::setEnabled);
    connect(m_editor, &RtfTextEdit::filesDropped, this,
            Guarded<const QStringList &>([this](const QStringList &files) { FilesDropped(files); }));

    for (RulerMarker *marker : {m_ruler->firstInd(), m_ruler->leftInd(), m_ruler->rightInd()}) {
        connect(marker, &RulerMarker::pressed, this,
                [this, marker](int x) { RulerItemMouseDown(marker, x); });
        connect(marker, &RulerMarker::moved, this,
                [this, marker](int x) { RulerItemMouseMove(marker, x); });
    }
    connect(m_ruler->firstInd(), &RulerMarker::released, this, &TRtfForm::FirstIndMouseUp);
    connect(m_ruler->leftInd(), &RulerMarker::released, this, &TRtfForm::LeftIndMouseUp);
    connect(m_ruler->rightInd(), &RulerMarker::released, this, &TRtfForm::RightIndMouseUp);
    connect(m_ruler, &RtfRuler::resized, this, &TRtfForm::RulerResize);

    FormCreate();
}

TRtfForm::~TRtfForm() = default;

QAction *TRtfForm::addAction(const QString &text, const QString &hint, const QString &icon,
                             void (TRtfForm::*handler)())
{
    auto *action = new QAction(text, this);
    // Hints are "short|long": the short part for the tool tip, the long one
    // for the status bar.
    const qsizetype bar = hint.indexOf(u'|');
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    if (!icon.isEmpty())
        action->setIcon(QIcon::fromTheme(icon));
    // Shortcuts belong to this page, so a docked page does not steal them
    // from the window that hosts it.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QWidget::addAction(action);
    if (handler) {
        connect(action, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
    }
    return action;
}

void TRtfForm::createActions()
{
    m_fileNew = addAction(QStringLiteral("&Neu"), QStringLiteral("Neu|Neues Dokument anlegen"),
                          QStringLiteral("document-new"), &TRtfForm::FileNew);
    m_fileNew->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    m_fileOpen = addAction(QStringLiteral("&Öffnen..."), QStringLiteral("Öffnen|Dokument öffnen"),
                           QStringLiteral("document-open"), &TRtfForm::FileOpen);
    m_fileOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    m_fileSave = addAction(QStringLiteral("&Speichern"), QStringLiteral("Speichern|Dokument speichern"),
                           QStringLiteral("document-save"), &TRtfForm::FileSave);
    m_fileSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    m_fileSaveAs = addAction(QStringLiteral("Speichern &als..."), QStringLiteral("Speichern unter"),
                             QStringLiteral("document-save-as"), &TRtfForm::FileSaveAs);
    m_filePrint = addAction(QStringLiteral("&Drucken"), QStringLiteral("Drucken|Dokument drucken"),
                            QStringLiteral("document-print"), &TRtfForm::FilePrint);
    m_filePrint->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    m_fileExit = addAction(QStringLiteral("Schliessen"), QStringLiteral("Schliessen|Fenster schliessen"),
                           QStringLiteral("application-exit"), &TRtfForm::FileExit);
    m_fileExit->setShortcut(QKeySequence(QStringLiteral("Alt+X")));

    m_tbNew = addAction(QStringLiteral("Neu"), m_fileNew->toolTip() + u'|' + m_fileNew->statusTip(),
                        QStringLiteral("document-new"), &TRtfForm::FileNew);
    m_tbOpen = addAction(QStringLiteral("Öffnen"), m_fileOpen->toolTip() + u'|' + m_fileOpen->statusTip(),
                         QStringLiteral("document-open"), &TRtfForm::FileOpen);
    m_tbSave = addAction(QStringLiteral("Speichern"), QStringLiteral("Speichern unter"),
                         QStringLiteral("document-save-as"), &TRtfForm::FileSaveAs);

    m_undo = addAction(QStringLiteral("&Rückgängig"), QStringLiteral("Rückgängig|Letzte Aktion rückgängig machen"),
                       QStringLiteral("edit-undo"), nullptr);
    m_undo->setShortcut(QKeySequence::Undo);
    m_undo->setEnabled(false);
    connect(m_undo, &QAction::triggered, m_editor, &QTextEdit::undo);
    m_selectAll = addAction(QStringLiteral("Alles &markieren"), QStringLiteral("Alles markieren|Gesamtes Dokument markieren"),
                            QStringLiteral("edit-select-all"), nullptr);
    m_selectAll->setShortcut(QKeySequence::SelectAll);
    connect(m_selectAll, &QAction::triggered, m_editor, &QTextEdit::selectAll);
    m_find = addAction(QStringLiteral("Su&chen..."), QStringLiteral("Suchen|Angegebenen Text suchen"),
                       QStringLiteral("edit-find"), &TRtfForm::SearchFind);
    m_find->setShortcut(QKeySequence::Find);
    m_replace = addAction(QStringLiteral("Erset&zen..."), QStringLiteral("Ersetzen|Text durch anderen Text ersetzen"),
                          QStringLiteral("edit-find-replace"), &TRtfForm::SearchReplace);
    m_font = addAction(QStringLiteral("Schriftart"), QStringLiteral("Schriftart|Schriftart wählen"),
                       QStringLiteral("preferences-desktop-font"), &TRtfForm::SelectFont);
    m_cut = addAction(QStringLiteral("&Ausschneiden"),
                      QStringLiteral("Ausschneiden|Markiertes Objekt in die Zwischenablage verschieben"),
                      QStringLiteral("edit-cut"), nullptr);
    m_cut->setShortcut(QKeySequence::Cut);
    m_cut->setEnabled(false);
    connect(m_cut, &QAction::triggered, m_editor, &QTextEdit::cut);
    m_copy = addAction(QStringLiteral("&Kopieren"),
                       QStringLiteral("Kopieren|Markiertes Objekt in die Zwischenablage kopieren"),
                       QStringLiteral("edit-copy"), nullptr);
    m_copy->setShortcut(QKeySequence::Copy);
    m_copy->setEnabled(false);
    connect(m_copy, &QAction::triggered, m_editor, &QTextEdit::copy);
    m_paste = addAction(QStringLiteral("&Einfügen"),
                        QStringLiteral("Einfügen|Inhalt der Zwischenablage einfügen"),
                        QStringLiteral("edit-paste"), nullptr);
    m_paste->setShortcut(QKeySequence::Paste);
    connect(m_paste, &QAction::triggered, m_editor, &QTextEdit::paste);
    m_attrCopy = addAction(QStringLiteral("Attr. Copy"), QStringLiteral("Attr. Copy|Zeichenformat merken"),
                           QString(), &TRtfForm::AttrCopyExecute);
    m_attrPaste = addAction(QStringLiteral("Attr. Paste"), QStringLiteral("Attr. Paste|Gemerktes Zeichenformat übernehmen"),
                            QString(), &TRtfForm::AttrPasteExecute);

    m_btBold = addAction(QStringLiteral("Fett"), QStringLiteral("Fett"),
                         QString(), nullptr);
    m_btItalic = addAction(QStringLiteral("Kursiv"), QStringLiteral("Kursiv"),
                           QString(), nullptr);
    m_btUnder = addAction(QStringLiteral("Unterstrichen"), QStringLiteral("Unterstrichen"),
                          QString(), nullptr);
    m_bulletsButton = addAction(QStringLiteral("Aufzählung"), QStringLiteral("Aufzählung"),
                                QString(), nullptr);
    // Toggling by code during a refresh runs these too: FUpdating stops them.
    const struct {
        QAction *action;
        void (TRtfForm::*handler)();
        const char *icon;
    } toggles[] = {
        {m_btBold, &TRtfForm::btBoldClick, "format-text-bold"},
        {m_btItalic, &TRtfForm::btItalicClick, "format-text-italic"},
        {m_btUnder, &TRtfForm::btUnderClick, "format-text-underline"},
        {m_bulletsButton, &TRtfForm::BulletsButtonClick, "format-list-unordered"},
    };
    for (const auto &toggle : toggles) {
        toggle.action->setIcon(QIcon::fromTheme(QString::fromLatin1(toggle.icon)));
        toggle.action->setCheckable(true);
        connect(toggle.action, &QAction::toggled, this, toggle.handler);
    }

    auto *alignments = new QActionGroup(this);
    const struct { QAction **action; const char *text; const char *icon; int tag; } aligns[] = {
        {&m_leftAlign, "Links", "format-justify-left", AlignLeftTag},
        {&m_centerAlign, "Zentriert", "format-justify-center", AlignCenterTag},
        {&m_rightAlign, "Rechts", "format-justify-right", AlignRightTag},
    };
    for (const auto &align : aligns) {
        QAction *action = addAction(QString::fromUtf8(align.text), QString::fromUtf8(align.text),
                                    QString(), nullptr);
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(align.icon)));
        action->setCheckable(true);
        action->setData(align.tag);
        alignments->addAction(action);
        // Triggered, not toggled: pressing the button that is already down
        // must still align a selection of mixed paragraphs.
        const int tag = align.tag;
        connect(action, &QAction::triggered, this, [this, tag] { AlignButtonClick(tag); });
        *align.action = action;
    }
    m_leftAlign->setChecked(true);

    m_btExit = addAction(QStringLiteral("Schliessen"), QStringLiteral("Schliessen|Fenster schliessen"),
                         QStringLiteral("application-exit"), &TRtfForm::btExitClick);
    m_home = addAction(QStringLiteral("Homepage"), QStringLiteral("Homepage|Homepage im Browser öffnen"),
                       QString(), &TRtfForm::mnHomeClick);
    m_info = addAction(QStringLiteral("Info"), QStringLiteral("Info|Programminformationen"),
                       QString(), nullptr);
    m_info->setVisible(false);
}

void TRtfForm::createMenus()
{
    // The menu belongs to the page, docked or not, never to a desktop's
    // global menu bar.
    m_menuBar->setNativeMenuBar(false);
    QMenu *file = m_menuBar->addMenu(QStringLiteral("&Datei"));
    file->addActions({m_fileNew, m_fileOpen, m_fileSave, m_fileSaveAs, m_filePrint});
    file->addSeparator();
    file->addAction(m_fileExit);
    QMenu *edit = m_menuBar->addMenu(QStringLiteral("&Bearbeiten"));
    edit->addActions({m_undo, m_selectAll, m_find, m_replace, m_font, m_cut, m_copy, m_paste});
    m_help = m_menuBar->addMenu(QStringLiteral("Hilfe"));
    m_help->addActions({m_home, m_info});
    m_help->menuAction()->setVisible(false);
}

// Two rows, file and edit commands above the formatting, so that every
// formatting control shows at the window's start size instead of behind
// the overflow button.
void TRtfForm::createToolBar()
{
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->addActions({m_tbNew, m_tbOpen, m_tbSave, m_filePrint});
    m_toolBar->addSeparator();
    m_toolBar->addActions({m_cut, m_copy, m_paste, m_undo});
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_btExit);

    m_formatBar->setObjectName(QStringLiteral("FormatBar"));
    m_formatBar->setIconSize(QSize(16, 16));
    m_fontName->setObjectName(QStringLiteral("FontName"));
    m_fontName->setToolTip(QStringLiteral("Font"));
    m_fontName->setEditable(true);
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    m_fontName->setMaxVisibleItems(10);
    m_fontName->setMinimumContentsLength(16);
    connect(m_fontName, &QComboBox::currentIndexChanged, this, &TRtfForm::FontNameChange);
    m_formatBar->addWidget(m_fontName);

    m_fontSize->setObjectName(QStringLiteral("FontSize"));
    m_fontSize->setToolTip(QStringLiteral("Size"));
    m_fontSize->setText(QStringLiteral("10"));
    m_fontSize->setFixedWidth(40);
    connect(m_fontSize, &QLineEdit::textChanged, this, Guarded([this] { FontSizeChange(); }));
    m_formatBar->addWidget(m_fontSize);
    m_formatBar->addWidget(m_upDown);
    m_formatBar->addAction(m_font);
    m_formatBar->addSeparator();
    m_formatBar->addActions({m_btBold, m_btItalic, m_btUnder});
    m_formatBar->addSeparator();
    m_formatBar->addActions({m_leftAlign, m_centerAlign, m_rightAlign, m_bulletsButton});
}

void TRtfForm::createStatusBar()
{
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    const int widths[3] = {120, 60, 50};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setFixedWidth(widths[i]);
        m_statusBar->addWidget(m_panels[i]);
    }
    m_panels[1]->setAlignment(Qt::AlignCenter);
    // Hints replace the panels' message, never this one.
    m_panels[3] = new QLabel(m_statusBar);
    m_statusBar->addPermanentWidget(m_panels[3]);
}

QString TRtfForm::statusPanel(int index) const
{
    Q_ASSERT(index >= 0 && index < 4);
    return m_panels[index]->text();
}

void TRtfForm::ShowKeptContent()
{
    const QString kept = RtfKept::summary(*m_editor->document());
    m_panels[3]->setText(kept.isEmpty() ? QString() : QStringLiteral("Bleibt erhalten: ") + kept);
    m_panels[3]->setToolTip(kept.isEmpty()
                                ? QString()
                                : QStringLiteral("Das Dokument enthält %1. Der Editor zeigt sie nicht, "
                                                 "schreibt sie beim Speichern aber unverändert zurück.")
                                      .arg(kept));
}

void TRtfForm::FormCreate()
{
    SetDocName(untitled());
    LoadFontList();
    BuildRulerTicks();
    SelectionChange();
    m_editor->setCurrentCharFormat(m_dfFont);
}

void TRtfForm::FormShow()
{
    FUpdating = false;
    ShowCaretPos();
    QTextCursor cursor = m_editor->textCursor();
    cursor.clearSelection();
    m_editor->setTextCursor(cursor);
    // Only the first showing starts unmodified: showing a docked page again
    // must not forget unsaved changes.
    if (!m_shownBefore)
        SetDocModified(false);
    m_shownBefore = true;
    SelectionChange();
    m_fontSize->setFixedWidth(40);
    m_editor->setFocus();
}

void TRtfForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool TRtfForm::FormCloseQuery()
{
    if (AutoFile)
        return true;
    return AskSaveChanges();
}

void TRtfForm::closeEvent(QCloseEvent *event)
{
    bool close = false;
    try {
        close = FormCloseQuery();
    } catch (...) {
        ShowCurrentException();
    }
    if (!close) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

bool TRtfForm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QWidget::event(event);
}

void TRtfForm::ShowHint(const QString &hint)
{
    if (hint.isEmpty())
        m_statusBar->clearMessage();
    else
        m_statusBar->showMessage(hint);
}

void TRtfForm::LoadFontList()
{
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    m_fontName->clear();
    m_fontName->addItems(families);
}

void TRtfForm::BuildRulerTicks()
{
    m_ruler->buildTicks(m_editor);
}

void TRtfForm::SetDocName(const QString &name)
{
    FFileName = name;
    setWindowTitle(captionFor(name));
}

QString TRtfForm::captionFor(const QString &fileName) const
{
    return QStringLiteral("%1 - %2").arg(ApplicationTitle(), QFileInfo(fileName).fileName());
}

QString TRtfForm::caretText(int line, int column) const
{
    return QString::asprintf("Z: %3d   K: %3d", line, column);
}

void TRtfForm::SetDocModified(bool flag)
{
    m_editor->document()->setModified(flag);
    ShowModifiedMark();
}

void TRtfForm::ShowModifiedMark()
{
    m_panels[1]->setText(m_editor->document()->isModified() ? QStringLiteral("geändert") : QString());
}

void TRtfForm::RichEditChange()
{
    ShowModifiedMark();
}

// Lines are display lines, as the text box wraps them; the layout keeps
// each block's first line number, so this stays cheap in long documents.
void TRtfForm::ShowCaretPos()
{
    const int start = m_editor->textCursor().selectionStart();
    const QTextBlock current = m_editor->document()->findBlock(start);
    int line = qMax(0, current.firstLineNumber());
    int column = start - current.position();
    if (const QTextLayout *layout = current.layout(); layout && layout->lineCount() > 0) {
        const QTextLine textLine = layout->lineForTextPosition(column);
        if (textLine.isValid()) {
            line += textLine.lineNumber();
            column -= textLine.textStart();
        }
    }
    m_panels[0]->setText(caretText(line + 1, column + 1));
}

QTextCharFormat TRtfForm::selectionFormat() const
{
    const QTextCursor selection = m_editor->textCursor();
    if (!selection.hasSelection())
        return m_editor->currentCharFormat();
    QTextCursor first(m_editor->document());
    first.setPosition(selection.selectionStart() + 1);
    return first.charFormat();
}

void TRtfForm::SelectionChange()
{
    QScopedValueRollback<bool> updating(FUpdating, true);
    const ParaAttributes para(m_editor);
    const int first = para.firstIndent();
    RtfRuler *ruler = m_ruler;
    ruler->firstInd()->move(RulerArithmetic::firstMarkerLeft(first), ruler->firstInd()->y());
    ruler->leftInd()->move(RulerArithmetic::leftMarkerLeft(first, para.leftIndent()),
                           ruler->leftInd()->y());
    ruler->rightInd()->move(RulerArithmetic::rightMarkerLeft(ruler->contentsRect().width(),
                                                             para.rightIndent()),
                            ruler->rightInd()->y());

    const QTextCharFormat format = selectionFormat();
    m_btBold->setChecked(format.fontWeight() > QFont::Medium);
    m_btItalic->setChecked(format.fontItalic());
    m_btUnder->setChecked(format.fontUnderline());
    m_bulletsButton->setChecked(para.bullets());
    m_fontSize->setText(QString::number(qRound(pointSizeOf(format, m_editor->document()))));
    const QString family = familyOf(format, m_editor->document());
    const int index = m_fontName->findText(family, Qt::MatchFixedString);
    m_fontName->setCurrentIndex(index);
    m_fontName->setEditText(family);

    const Qt::Alignment alignment = para.alignment();
    if (alignment & Qt::AlignHCenter)
        m_centerAlign->setChecked(true);
    else if (alignment & Qt::AlignRight)
        m_rightAlign->setChecked(true);
    else if (alignment & Qt::AlignLeft || alignment == Qt::Alignment())
        m_leftAlign->setChecked(true);

    if (m_editor->textCursor().hasSelection()) {
        m_cut->setEnabled(true);
        m_copy->setEnabled(true);
    }
    ShowCaretPos();
}

void TRtfForm::mergeBarFormat(const QTextCharFormat &format)
{
    if (!FUpdating)
        m_editor->mergeCurrentCharFormat(format);
}

void TRtfForm::btBoldClick()
{
    QTextCharFormat format;
    format.setFontWeight(m_btBold->isChecked() ? QFont::Bold : QFont::Normal);
    mergeBarFormat(format);
}

void TRtfForm::btItalicClick()
{
    QTextCharFormat format;
    format.setFontItalic(m_btItalic->isChecked());
    mergeBarFormat(format);
}

void TRtfForm::btUnderClick()
{
    QTextCharFormat format;
    format.setFontUnderline(m_btUnder->isChecked());
    mergeBarFormat(format);
}

void TRtfForm::FontSizeChange()
{
    if (FUpdating)
        return;
    const QString text = m_fontSize->text().trimmed();
    // An emptied box is a user about to type a new size, not an error.
    if (text.isEmpty())
        return;
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok) {
        ShowMsg(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text), QStringLiteral("e"),
                LineMarks::Keep);
        return;
    }
    if (size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    m_editor->mergeCurrentCharFormat(format);
}

void TRtfForm::FontNameChange()
{
    if (FUpdating)
        return;
    if (m_fontName->currentIndex() < 0)
        return;
    QTextCharFormat format;
    format.setFontFamilies({m_fontName->currentText()});
    m_editor->mergeCurrentCharFormat(format);
}

void TRtfForm::AlignButtonClick(int alignmentTag)
{
    if (FUpdating)
        return;
    ParaAttributes para(m_editor);
    switch (alignmentTag) {
    case AlignRightTag: para.setAlignment(Qt::AlignRight); break;
    case AlignCenterTag: para.setAlignment(Qt::AlignHCenter); break;
    default: para.setAlignment(Qt::AlignLeft); break;
    }
}

void TRtfForm::BulletsButtonClick()
{
    if (FUpdating)
        return;
    ParaAttributes(m_editor).setBullets(m_bulletsButton->isChecked());
}

void TRtfForm::SelectFont()
{
    const QTextCharFormat format = selectionFormat();
    QFont font(familyOf(format, m_editor->document()));
    font.setPointSizeF(pointSizeOf(format, m_editor->document()));
    font.setBold(format.fontWeight() > QFont::Medium);
    font.setItalic(format.fontItalic());
    font.setUnderline(format.fontUnderline());
    font.setStrikeOut(format.fontStrikeOut());
    if (interaction().chooseFont(font)) {
        QTextCharFormat chosen;
        chosen.setFontFamilies({font.family()});
        if (font.pointSizeF() > 0)
            chosen.setFontPointSize(font.pointSizeF());
        chosen.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
        chosen.setFontItalic(font.italic());
        chosen.setFontUnderline(font.underline());
        chosen.setFontStrikeOut(font.strikeOut());
        m_editor->mergeCurrentCharFormat(chosen);
    }
    SelectionChange();
    m_editor->setFocus();
}

void TRtfForm::AttrCopyExecute()
{
    const QTextCharFormat format = selectionFormat();
    QTextCharFormat copy;
    copy.setFontFamilies({familyOf(format, m_editor->document())});
    copy.setFontPointSize(pointSizeOf(format, m_editor->document()));
    copy.setFontWeight(format.fontWeight() > QFont::Medium ? QFont::Bold : QFont::Normal);
    copy.setFontItalic(format.fontItalic());
    copy.setFontUnderline(format.fontUnderline());
    copy.setFontStrikeOut(format.fontStrikeOut());
    copy.setForeground(format.foreground().style() == Qt::NoBrush ? QBrush(Qt::black)
                                                                  : format.foreground());
    m_cFont = copy;
}

void TRtfForm::AttrPasteExecute()
{
    m_editor->mergeCurrentCharFormat(m_cFont);
    SelectionChange();
}

void TRtfForm::RulerResize()
{
    QFrame *line = m_ruler->rulerLine();
    line->resize(m_ruler->contentsRect().width() - 2 * RulerArithmetic::LeftOffset, line->height());
    // The right marker counts from the right edge, so it follows the width.
    RulerMarker *right = m_ruler->rightInd();
    right->move(RulerArithmetic::rightMarkerLeft(m_ruler->contentsRect().width(),
                                                 ParaAttributes(m_editor).rightIndent()),
                right->y());
}

void TRtfForm::moveMarker(RulerMarker *marker, int x)
{
    marker->move(marker->x() + x - FDragOfs, marker->y());
}

void TRtfForm::RulerItemMouseDown(RulerMarker *marker, int x)
{
    FDragOfs = marker->width() / 2;
    moveMarker(marker, x);
    FDragging = true;
}

void TRtfForm::RulerItemMouseMove(RulerMarker *marker, int x)
{
    if (FDragging)
        moveMarker(marker, x);
}

void TRtfForm::FirstIndMouseUp()
{
    FDragging = false;
    ParaAttributes(m_editor).setFirstIndent(
        RulerArithmetic::firstIndentAt(m_ruler->firstInd()->x(), FDragOfs));
    LeftIndMouseUp();
}

void TRtfForm::LeftIndMouseUp()
{
    FDragging = false;
    ParaAttributes para(m_editor);
    para.setLeftIndent(
        RulerArithmetic::leftIndentAt(m_ruler->leftInd()->x(), FDragOfs, para.firstIndent()));
    SelectionChange();
}

void TRtfForm::RightIndMouseUp()
{
    FDragging = false;
    ParaAttributes(m_editor).setRightIndent(RulerArithmetic::rightIndentAt(
        m_ruler->contentsRect().width(), m_ruler->rightInd()->x(), FDragOfs));
    SelectionChange();
}

bool TRtfForm::writeDocument(const QString &fileName)
{
    try {
        RtfFile::save(fileName, *m_editor->document());
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

bool TRtfForm::AskSaveChanges()
{
    if (!m_editor->document()->isModified())
        return true;
    switch (MsgDialog(QStringLiteral("Speichern %1?").arg(FFileName),
                      Interaction::DialogType::Confirmation,
                      Interaction::Yes | Interaction::No | Interaction::Cancel, LineMarks::Keep)) {
    case Interaction::Yes:
        return save();
    case Interaction::No:
        return true;
    default:
        return false;
    }
}

bool TRtfForm::save()
{
    if (FFileName == untitled())
        return saveAs();
    if (!writeDocument(FFileName))
        return false;
    SetDocModified(false);
    return true;
}

bool TRtfForm::saveAs()
{
    const QString fileName = askSaveName();
    if (fileName.isEmpty() || !writeDocument(fileName))
        return false;
    SetDocName(fileName);
    SetDocModified(false);
    return true;
}

QString TRtfForm::askSaveName()
{
    Interaction::FileDialog dialog;
    dialog.caption = QStringLiteral("Speichern unter");
    dialog.folder = DocFolder();
    dialog.fileName = FFileName == untitled() ? QString() : QFileInfo(FFileName).fileName();
    dialog.filter = FileFilter;
    return AskSaveFileName(dialog, QStringLiteral(".rtf"));
}

void TRtfForm::FileNew()
{
    SetDocName(untitled());
    m_editor->clear();
    m_editor->setCurrentCharFormat(m_dfFont);
    SetDocModified(false);
    // Clearing reports the caret before the default format is set.
    SelectionChange();
    ShowKeptContent();
}

void TRtfForm::FileOpen()
{
    if (!AskSaveChanges())
        return;
    Interaction::FileDialog dialog;
    dialog.caption = QStringLiteral("Öffnen");
    dialog.folder = DocFolder();
    dialog.filter = FileFilter;
    const QString fileName = interaction().openFileName(dialog);
    if (fileName.isEmpty())
        return;
    PerformFileOpen(fileName);
    m_editor->setReadOnly(false);
}

void TRtfForm::FileSave()
{
    save();
}

void TRtfForm::FileSaveAs()
{
    saveAs();
}

void TRtfForm::FilePrint()
{
    QPrinter printer;
    printer.setDocName(FFileName);
    PagePrint::setUp(*m_editor->document(), printer);
    if (interaction().choosePrinter(printer))
        PagePrint::print(*m_editor->document(), printer);
}

void TRtfForm::FileExit()
{
    close();
}

void TRtfForm::btExitClick()
{
    close();
}

void TRtfForm::mnHomeClick()
{
    if (!m_homepage.isEmpty())
        ShellOpen(m_homepage);
}

void TRtfForm::PerformFileOpen(const QString &AFileName)
{
    m_editor->clear();
    m_editor->setCurrentCharFormat(m_dfFont);
    QString name = AFileName;
    if (!AFileName.isEmpty() && QFileInfo::exists(AFileName)) {
        try {
            RtfFile::load(AFileName, m_editor->document());
        } catch (...) {
            // A file that could not be read must not be overwritten by the
            // empty document on the next save.
            name = untitled();
            m_editor->clear();
            ShowCurrentException();
        }
    }
    SetDocName(name.isEmpty() ? untitled() : name);
    // Typing starts where the view does: at the top.
    m_editor->moveCursor(QTextCursor::Start);
    m_editor->ensureCursorVisible();
    if (isVisible())
        m_editor->setFocus();
    SetDocModified(false);
    SelectionChange();
    ShowKeptContent();
}

bool TRtfForm::OpenDocument(const QString &fileName)
{
    if (!AskSaveChanges())
        return false;
    PerformFileOpen(fileName);
    return true;
}

void TRtfForm::FilesDropped(const QStringList &files)
{
    if (files.isEmpty() || files.first().isEmpty())
        return;
    OpenDocument(files.first());
}

void TRtfForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!RtfTextEdit::localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TRtfForm::dropEvent(QDropEvent *event)
{
    const QStringList files = RtfTextEdit::localFiles(event->mimeData());
    event->acceptProposedAction();
    RunGuarded([&] { FilesDropped(files); });
}

TSearchDialog *TRtfForm::findDialog()
{
    return m_searchDialogs.find();
}

TSearchDialog *TRtfForm::replaceDialog()
{
    return m_searchDialogs.replace();
}

void TRtfForm::SearchFind()
{
    m_searchDialogs.showFind();
}

void TRtfForm::SearchReplace()
{
    m_searchDialogs.showReplace();
}

void TRtfForm::SearchText(const SearchOptions &options)
{
    m_searchDialogs.search(options);
}

void TRtfForm::ReplaceText(const SearchOptions &options, const QString &replacement)
{
    m_searchDialogs.replaceNext(options, replacement);
}

void TRtfForm::ReplaceAllText(const SearchOptions &options, const QString &replacement)
{
    m_searchDialogs.replaceAll(options, replacement);
}

void TRtfForm::setFileCommandsVisible(bool visible)
{
    for (QAction *action : {m_tbNew, m_tbOpen, m_tbSave, m_fileNew, m_fileOpen, m_fileSave, m_fileSaveAs})
        action->setVisible(visible);
}

void TRtfForm::exec(const QString &datei)
{
    PerformFileOpen(datei);
    if (!datei.isEmpty()) {
        AutoFile = true;
        setFileCommandsVisible(false);
    }
    runModal();

    if (m_editor->document()->isModified() && !datei.isEmpty()
        && AskYesNo(QStringLiteral("Änderung speichern?")))
        writeDocument(datei);
    SetDocModified(false);
    AutoFile = false;
    setFileCommandsVisible(true);
}

void TRtfForm::runModal()
{
    const Qt::WindowModality modality = windowModality();
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    const QMetaObject::Connection quit = connect(this, &TRtfForm::closed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
    disconnect(quit);
    setWindowModality(modality);
}
