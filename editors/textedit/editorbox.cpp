#include "editors/textedit/editorbox.h"

#include "foundation/interaction.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

TEditorBox::TEditorBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

QString TEditorBox::selectedText() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void TEditorBox::copyToClipboard()
{
    if (textCursor().hasSelection())
        interaction().setClipboardText(selectedText());
}

void TEditorBox::cutToClipboard()
{
    if (isReadOnly() || !textCursor().hasSelection())
        return;
    copyToClipboard();
    textCursor().removeSelectedText();
}

void TEditorBox::pasteFromClipboard()
{
    if (isReadOnly())
        return;
    const QString text = interaction().clipboardText();
    if (!text.isEmpty())
        insertPlainText(text);
}

void TEditorBox::deleteSelection()
{
    if (!isReadOnly())
        textCursor().removeSelectedText();
}

QStringList TEditorBox::localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

void TEditorBox::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy)
        copyToClipboard();
    else if (event == QKeySequence::Cut)
        cutToClipboard();
    else if (event == QKeySequence::Paste)
        pasteFromClipboard();
    else
        QPlainTextEdit::keyPressEvent(event);
}

void TEditorBox::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextActions.isEmpty()) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.addActions(m_contextActions);
    menu.exec(event->globalPos());
}

void TEditorBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (localFiles(event->mimeData()).isEmpty())
        QPlainTextEdit::dragEnterEvent(event);
    else
        event->acceptProposedAction();
}

void TEditorBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (localFiles(event->mimeData()).isEmpty())
        QPlainTextEdit::dragMoveEvent(event);
    else
        event->acceptProposedAction();
}

void TEditorBox::dropEvent(QDropEvent *event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(files);
}
