#include "database_ui/widgets/tdbrichedit.h"

#include "database/dataset/field.h"
#include "editors/rtf/rtfreader.h"
#include "editors/rtf/rtfwriter.h"

#include <QScopedValueRollback>

TDBRichEdit::TDBRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    connect(&m_link, &FieldLink::changed, this, &TDBRichEdit::showValue);
    connect(this, &QTextEdit::textChanged, this, &TDBRichEdit::userChanged);
    showValue();
}

void TDBRichEdit::showValue()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    const Field *field = m_link.field();
    const QByteArray data = field ? field->asBytes() : QByteArray();
    if (RtfReader::isRtf(data))
        RtfReader().read(data, document());
    else
        setPlainText(field ? field->value().toString() : QString());
    setReadOnly(!m_link.canEdit());
}

void TDBRichEdit::userChanged()
{
    const Field *field = m_link.field();
    if (m_showing || !field)
        return;
    const QByteArray rtf = RtfWriter::write(*document());
    // RTF is 7-bit text; a text field takes it as such, a binary one as bytes.
    m_link.write(isBinaryType(field->type()) ? QVariant(rtf) : QVariant(QString::fromLatin1(rtf)));
}
