#pragma once

#include "database_ui/widgets/richtextlink.h"

#include <QTextEdit>

// A rich-text box bound to a memo or binary field that holds RTF.
class TDBRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TDBRichEdit(QWidget *parent = nullptr);
    FieldLink &link() { return m_rich->link(); }

private:
    RichTextLink *m_rich;
};
