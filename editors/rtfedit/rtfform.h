#pragma once

#include "editors/textedit/searchdialogs.h"
#include "editors/textedit/textsearch.h"

#include <QTextCharFormat>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class RtfRuler;
class RtfTextEdit;
class RulerMarker;
class TSearchDialog;
class UpDown;

// The rich-text word processor page: a text box under a paragraph ruler, a
// tool bar that follows the formatting at the caret, file commands, find
// and replace and a status bar. It carries its own menu bar and tool bar,
// so it works as a top-level window and embedded as a child page alike.
class TRtfForm : public QWidget
{
    Q_OBJECT

public:
    explicit TRtfForm(QWidget *parent = nullptr);
    ~TRtfForm() override;

    static QString untitled() { return QStringLiteral("Unbenannt"); }

    // Edits datei modally; New, Open and Save are hidden meanwhile and the
    // document is written back to datei when the user wants it.
    void exec(const QString &datei);
    // RTF with its formatting, any other file as plain text; a missing file
    // gives an empty document under that name.
    void PerformFileOpen(const QString &AFileName);
    // Opens a file as the document after the current one was saved or
    // given up; false when the user cancelled.
    bool OpenDocument(const QString &fileName);

    // The address "Homepage" in the help menu opens.
    void setHomepage(const QString &address) { m_homepage = address; }

    QString FileName() const { return FFileName; }
    bool isUpdating() const { return FUpdating; }
    bool isAutoFile() const { return AutoFile; }

    RtfTextEdit *Editor() const { return m_editor; }
    RtfRuler *Ruler() const { return m_ruler; }
    QComboBox *FontName() const { return m_fontName; }
    QLineEdit *FontSize() const { return m_fontSize; }
    UpDown *FontSizeUpDown() const { return m_upDown; }
    QAction *btBold() const { return m_btBold; }
    QAction *btItalic() const { return m_btItalic; }
    QAction *btUnder() const { return m_btUnder; }
    QAction *LeftAlign() const { return m_leftAlign; }
    QAction *CenterAlign() const { return m_centerAlign; }
    QAction *RightAlign() const { return m_rightAlign; }
    QAction *BulletsButton() const { return m_bulletsButton; }
    QAction *actCut() const { return m_cut; }
    QAction *actCopy() const { return m_copy; }
    QAction *actUndo() const { return m_undo; }
    QAction *mnNew() const { return m_fileNew; }
    QAction *mnOpen() const { return m_fileOpen; }
    QAction *mnSave() const { return m_fileSave; }
    QAction *mnSaveAs() const { return m_fileSaveAs; }
    QAction *tbNew() const { return m_tbNew; }
    QAction *tbOpen() const { return m_tbOpen; }
    QAction *tbSave() const { return m_tbSave; }
    QMenuBar *menuBar() const { return m_menuBar; }
    QToolBar *toolBar() const { return m_toolBar; }
    QToolBar *formatBar() const { return m_formatBar; }
    QMenu *mnHelp() const { return m_help; }
    QAction *mnHome() const { return m_home; }
    QAction *mnInfo() const { return m_info; }
    QStatusBar *statusBar() const { return m_statusBar; }
    QString statusPanel(int index) const;
    TSearchDialog *findDialog();
    TSearchDialog *replaceDialog();
    const QTextCharFormat &cFont() const { return m_cFont; }

    // The form's handlers, named after their controls and events.
    void SelectionChange();
    virtual void RichEditChange();
    virtual void FileNew();
    virtual void FileOpen();
    virtual void FileSave();
    virtual void FileSaveAs();
    void FilePrint();
    void FileExit();
    void SelectFont();
    void RulerResize();
    void btBoldClick();
    void btItalicClick();
    void btUnderClick();
    void FontSizeChange();
    void FontNameChange();
    void AlignButtonClick(int alignmentTag);
    void BulletsButtonClick();
    void AttrCopyExecute();
    void AttrPasteExecute();
    void RulerItemMouseDown(RulerMarker *marker, int x);
    void RulerItemMouseMove(RulerMarker *marker, int x);
    void FirstIndMouseUp();
    void LeftIndMouseUp();
    void RightIndMouseUp();
    void mnHomeClick();
    void btExitClick();
    void ShowHint(const QString &hint);
    virtual void FilesDropped(const QStringList &files);
    void SearchFind();
    void SearchReplace();
    void SearchText(const SearchOptions &options);
    void ReplaceText(const SearchOptions &options, const QString &replacement);
    void ReplaceAllText(const SearchOptions &options, const QString &replacement);

signals:
    void closed();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // The caption for a document named fileName.
    virtual QString captionFor(const QString &fileName) const;
    // The caret panel's text, line and column from 1.
    virtual QString caretText(int line, int column) const;
    // Entries after a separator at the end of the text box's context menu.
    void addContextActions(const QList<QAction *> &actions) { m_contextExtra = actions; }
    // Shows the form modally until it closes.
    void runModal();
    // The full path to save to, asked for with the overwrite question; empty
    // when the user ended the command.
    QString askSaveName();
    void SetDocName(const QString &name);
    void SetDocModified(bool flag);
    void setFileCommandsVisible(bool visible);
    void setAutoFile(bool autoFile) { AutoFile = autoFile; }
    const QTextCharFormat &dfFont() const { return m_dfFont; }
    QAction *btExit() const { return m_btExit; }
    bool writeDocument(const QString &fileName);

private:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    // A character format switched in the tool bar, for the selection or what is
    // typed next; none while the bar only follows the caret.
    void mergeBarFormat(const QTextCharFormat &format);
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void LoadFontList();
    // False when the user cancelled: the calling command ends.
    bool AskSaveChanges();
    void BuildRulerTicks();
    void ShowCaretPos();
    void ShowModifiedMark();
    // Says in the status bar what the document keeps without showing it.
    void ShowKeptContent();
    bool saveAs();
    bool save();
    QTextCharFormat selectionFormat() const;
    void moveMarker(RulerMarker *marker, int x);
    QAction *addAction(const QString &text, const QString &hint, const QString &icon,
                       void (TRtfForm::*handler)());

    QString FFileName;
    bool FUpdating = false;
    bool AutoFile = false;
    int FDragOfs = 0;
    bool FDragging = false;
    bool m_shownBefore = false;
    QString m_homepage;
    QList<QAction *> m_contextExtra;

    // Default format of a new document and the format clipboard.
    QTextCharFormat m_dfFont;
    QTextCharFormat m_cFont;

    QMenuBar *m_menuBar;
    QToolBar *m_toolBar;
    QToolBar *m_formatBar;
    RtfRuler *m_ruler;
    RtfTextEdit *m_editor;
    QStatusBar *m_statusBar;
    // Caret, "geändert", insert mode; and what the document keeps unshown.
    QLabel *m_panels[4] = {};
    QComboBox *m_fontName;
    QLineEdit *m_fontSize;
    UpDown *m_upDown;
    SearchDialogs m_searchDialogs;

    QAction *m_fileNew = nullptr;
    QAction *m_fileOpen = nullptr;
    QAction *m_fileSave = nullptr;
    QAction *m_fileSaveAs = nullptr;
    QAction *m_filePrint = nullptr;
    QAction *m_fileExit = nullptr;
    QAction *m_tbNew = nullptr;
    QAction *m_tbOpen = nullptr;
    QAction *m_tbSave = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_selectAll = nullptr;
    QAction *m_find = nullptr;
    QAction *m_replace = nullptr;
    QAction *m_font = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_attrCopy = nullptr;
    QAction *m_attrPaste = nullptr;
    QAction *m_btBold = nullptr;
    QAction *m_btItalic = nullptr;
    QAction *m_btUnder = nullptr;
    QAction *m_leftAlign = nullptr;
    QAction *m_centerAlign = nullptr;
    QAction *m_rightAlign = nullptr;
    QAction *m_bulletsButton = nullptr;
    QAction *m_btExit = nullptr;
    QMenu *m_help = nullptr;
    QAction *m_home = nullptr;
    QAction *m_info = nullptr;
};
