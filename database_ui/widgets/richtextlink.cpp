#include "database_ui/widgets/richtextlink.h"

#include "database/dataset/field.h"
#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfwriter.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>

#include <utility>

RichTextLink::RichTextLink(QTextEdit *editor) : QObject(editor), m_editor(editor)
{
    connect(&m_link, &FieldLink::changed, this, &RichTextLink::showValue);
    connect(&m_link, &FieldLink::aboutToPost, this, &RichTextLink::writePending);
    connect(editor, &QTextEdit::textChanged, this, &RichTextLink::userChanged);
    editor->installEventFilter(this);
    showValue();
}

bool RichTextLink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::FocusOut)
        writePending();
    return QObject::eventFilter(watched, event);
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
    m_pending = false;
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
    // The first key puts the record into edit with the text as it is then;
    // the whole document goes out again only when the box is left or the
    // record posted, as writing RTF takes its time in a long letter.
    if (field->dataSet()->state() != DataSet::State::Browse && field->dataSet()->isModified())
        m_pending = true;
    else
        writeDocument();
}

void RichTextLink::writePending()
{
    if (std::exchange(m_pending, false) && m_link.field())
        writeDocument();
}

void RichTextLink::writeDocument()
{
    const QByteArray rtf = RtfWriter::write(*m_editor->document());
    // RTF is 7-bit text; a text field takes it as such, a binary one as bytes.
    m_link.write(isBinaryType(m_link.field()->type()) ? QVariant(rtf) : QVariant(QString::fromLatin1(rtf)));
}
