#include "database_ui/widgets/tdbrichedit.h"

TDBRichEdit::TDBRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    m_rich = new RichTextLink(this);
}
