#include "foundation/ipc/sendmsg.h"

#include "foundation/ipc/messagechannel.h"
#include "foundation/textfile.h"

#include <QtEndian>

#include <algorithm>

namespace {

// UTF-16 little-endian code units up to the first NUL, at most maxUnits.
QString utf16UpToNul(const char *bytes, qsizetype byteCount, qsizetype maxUnits)
{
    const qsizetype units = std::min(byteCount / 2, maxUnits);
    QString text;
    text.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t unit = qFromLittleEndian<quint16>(bytes + 2 * i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

QString copyDataText(const QByteArray &record)
{
    constexpr qsizetype header = 8;
    if (record.size() < header)
        return QString();
    const quint32 byteCount = qFromLittleEndian<quint32>(record.constData() + 4);
    const qsizetype available = std::min<qsizetype>(byteCount, record.size() - header);
    return utf16UpToNul(record.constData() + header, available, available / 2);
}

} // namespace

QString ReceiveMessageText(WindowMessage &message)
{
    if (!WindowMessage::isKnown(message.message))
        return QString();
    message.result = 1;
    const QByteArray &data = message.data;
    switch (message.message) {
    case WindowMessage::Number:
    case WindowMessage::NumberWithValue:
        return QString::number(message.wParam);
    case WindowMessage::Text8Bit: {
        const qsizetype nul = data.indexOf('\0');
        return DecodeWindows1252(nul < 0 ? data : data.left(nul));
    }
    case WindowMessage::TextUtf16:
        return utf16UpToNul(data.constData(), data.size(), data.size() / 2);
    case WindowMessage::AtomText:
        return utf16UpToNul(data.constData(), data.size(), std::max<qint32>(message.lParam - 1, 0));
    case WindowMessage::HomePage:
        return QString();
    default:
        return copyDataText(data);
    }
}

qint32 SendTextToWindow(WId window, const QString &text, quint32 message, qint32 value)
{
    if (!window || !WindowMessage::isKnown(message))
        return 0;
    WindowMessage windowMessage = WindowMessage::forText(message, text, value);
    return deliverWindowMessage(window, windowMessage);
}

qint32 SendCopyData(WId window, qint32 value, const QString &text)
{
    return SendTextToWindow(window, text, WindowMessage::CopyData, value);
}
