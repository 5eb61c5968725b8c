#pragma once

#include <QStringList>
#include <QTextEdit>

// The rich-text box of the RTF editor: Tab is text, the selection stays
// visible without focus, the clipboard carries RTF beside plain text and
// HTML, and files dropped onto it are reported instead of inserted.
class RtfTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit RtfTextEdit(QWidget *parent = nullptr);

    static QStringList localFiles(const QMimeData *source);
    QString selectedText() const { return textCursor().selectedText(); }

    // Pasting and dropping both come here; copying and dragging go out
    // through createMimeDataFromSelection.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

signals:
    void filesDropped(const QStringList &files);
};
