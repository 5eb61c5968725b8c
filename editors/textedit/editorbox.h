#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QStringList>

class QAction;
class QMimeData;

// The text box of the editor forms. Cut, copy and paste go through the
// interaction's clipboard; files dropped onto it are handed on, not inserted.
class TEditorBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TEditorBox(QWidget *parent = nullptr);

    void copyToClipboard();
    void cutToClipboard();
    void pasteFromClipboard();
    void deleteSelection();
    // The selected text with line breaks as "\n".
    QString selectedText() const;

    // The entries of the box's context menu.
    void setContextActions(const QList<QAction *> &actions) { m_contextActions = actions; }

    // The local files of a drop; empty when it carries none.
    static QStringList localFiles(const QMimeData *data);

signals:
    void filesDropped(const QStringList &files);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QList<QAction *> m_contextActions;
};
