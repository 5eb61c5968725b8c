#pragma once

#include "database_ui/datasource/fieldlink.h"

#include <QTextEdit>

// A rich-text box bound to a memo or binary field that holds RTF, read and
// written by the suite's own RTF reader and writer. A value that is not RTF
// is shown as plain text; an edit stores RTF.
class TDBRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TDBRichEdit(QWidget *parent = nullptr);
    FieldLink &link() { return m_link; }

private:
    void showValue();
    void userChanged();

    FieldLink m_link;
    bool m_showing = false;
};
