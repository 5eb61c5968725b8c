#pragma once

#include "database_ui/datasource/fieldlink.h"

#include <QObject>

class QTextEdit;

// Binds a rich-text box to a memo or binary field that holds RTF, read and
// written by the suite's own RTF reader and writer. A value that is not RTF
// is shown as plain text; an edit stores RTF, or the plain text while the
// box shows plain text only.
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

private:
    void showValue();
    void userChanged();

    QTextEdit *m_editor;
    FieldLink m_link;
    bool m_showing = false;
    bool m_plainText = false;
};
