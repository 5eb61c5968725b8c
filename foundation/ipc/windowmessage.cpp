#include "foundation/ipc/windowmessage.h"

#include "foundation/textfile.h"
#include "foundation/texts.h"

#include <QtEndian>

namespace {

QByteArray utf16WithNul(const QString &text)
{
    QByteArray bytes;
    bytes.resize((text.size() + 1) * 2);
    char *out = bytes.data();
    for (QChar c : text) {
        qToLittleEndian<quint16>(c.unicode(), out);
        out += 2;
    }
    qToLittleEndian<quint16>(0, out);
    return bytes;
}

} // namespace

bool WindowMessage::isKnown(quint32 message)
{
    return message == CopyData || message == HomePage || (message >= Number && message <= AtomText);
}

bool WindowMessage::carriesText(quint32 message)
{
    return message == CopyData || (message >= Text8Bit && message <= AtomText);
}

QByteArray WindowMessage::copyDataRecord(qint32 value, const QString &text)
{
    const QByteArray textBytes = utf16WithNul(text);
    QByteArray record(8, '\0');
    qToLittleEndian<qint32>(value, record.data());
    qToLittleEndian<quint32>(quint32(textBytes.size()), record.data() + 4);
    return record + textBytes;
}

WindowMessage WindowMessage::forText(quint32 message, const QString &text, qint32 value)
{
    WindowMessage result;
    if (!isKnown(message))
        return result;
    result.message = message;
    result.lParam = value;
    switch (message) {
    case Number:
    case NumberWithValue:
        result.wParam = StrToIntLoose(text);
        break;
    case Text8Bit:
        result.data = EncodeWindows1252(text) + '\0';
        break;
    case TextUtf16:
        result.data = utf16WithNul(text);
        break;
    case AtomText:
        result.data = utf16WithNul(text);
        result.lParam = qint32(text.size() + 1);
        break;
    case CopyData:
        result.wParam = value;
        result.lParam = 0;
        result.data = copyDataRecord(value, text);
        break;
    case HomePage:
        result.lParam = 0;
        break;
    }
    return result;
}
