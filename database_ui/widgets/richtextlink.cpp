#include "database_ui/widgets/richtextlink.h"

#include "database/dataset/field.h"
#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfwriter.h"

#include <QScopedValueRollback>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>

RichTextLink::RichTextLink(QTextEdit *editor) : QObject(editor), m_editor(editor)
{
    connect(&m_link, &FieldLink::changed, this, &RichTextLink::showValue);
    connect(editor, &QTextEdit::textChanged, this, &RichTextLink::userChanged);
    showValue();
}

void RichTextLink::setPlainText(bool plainText)
{
    m_plainText = plainText;
    m_editor->setAcceptRichText(!plainText);
    showValue();
}

void RichTextLink::showValue()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    const Field *field = m_link.field();
    const QByteArray data = field ? field->asBytes() : QByteArray();
    if (RtfReader::isRtf(data)) {
        RtfReader().read(data, m_editor->document());
        if (m_plainText) {
            m_editor->document()->setPlainText(m_editor->toPlainText());
            m_editor->setCurrentCharFormat(QTextCharFormat());
        }
    } else {
        m_editor->setPlainText(field ? field->value().toString() : QString());
    }
    m_editor->setReadOnly(!m_link.canEdit());
}

void RichTextLink::userChanged()
{
    const Field *field = m_link.field();
    if (m_showing || !field)
        return;
    if (m_plainText) {
        m_link.write(m_editor->toPlainText());
        return;
    }
    const QByteArray rtf = RtfWriter::write(*m_editor->document());
    // RTF is 7-bit text; a text field takes it as such, a binary one as bytes.
    m_link.write(isBinaryType(field->type()) ? QVariant(rtf) : QVariant(QString::fromLatin1(rtf)));
}
