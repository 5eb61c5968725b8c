#pragma once

#include "database_ui/datasource/fieldlink.h"

#include <QObject>

class QTextEdit;

// Binds a rich-text box to a memo or binary field that holds RTF, read and
// written by the suite's own RTF reader and writer. A value that is not RTF
// is shown as plain text; an edit stores RTF, or the plain text while the
// box shows plain text only. The first key of an edit writes the document;
// later keys are written when the box loses the focus or the record posts.
class RichTextLink : public QObject
{
    Q_OBJECT

public:
    explicit RichTextLink(QTextEdit *editor);
    FieldLink &link() { return m_link; }

    bool isPlainText() const { return m_plainText; }
    // Plain text shows the record's text without its formatting, and later
    // edits keep none; switching back shows the record as stored.
    void setPlainText(bool plainText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showValue();
    void userChanged();
    // Writes the document held back since the last write, if any.
    void writePending();
    void writeDocument();

    QTextEdit *m_editor;
    FieldLink m_link;
    bool m_showing = false;
    bool m_plainText = false;
    bool m_pending = false;   // edits typed since the document was last written
};
