#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// A message between windows in the layouts other programs exchange with the
// launcher. `data` holds what the Windows form passes by address or atom: the
// copy-data record (value, byte count, UTF-16 text) for CopyData, the
// NUL-terminated text for the text messages; it is empty for the numbers and
// for the go-home request, which carries nothing.
struct WindowMessage
{
    static constexpr quint32 User = 1024;
    static constexpr quint32 Number = User + 100;          // text read as an integer in wParam
    static constexpr quint32 NumberWithValue = User + 101; // as Number, lParam always passed
    static constexpr quint32 Text8Bit = User + 102;        // 8-bit text, lParam the value
    static constexpr quint32 TextUtf16 = User + 103;       // UTF-16 text, lParam the value
    static constexpr quint32 AtomText = User + 104;        // UTF-16 text, lParam its length + 1
    static constexpr quint32 CopyData = 74;                // copy-data record, wParam the value
    static constexpr quint32 HomePage = User + 4096;       // the web page goes to the homepage

    quint32 message = 0;
    qint32 wParam = 0;
    qint32 lParam = 0;
    QByteArray data;
    qint32 result = 0;

    static bool isKnown(quint32 message);
    // Whether the message carries its text in `data`.
    static bool carriesText(quint32 message);

    // The message that sends `text` as `message` with the caller's value;
    // message 0 for an unknown number. The go-home request carries neither.
    static WindowMessage forText(quint32 message, const QString &text, qint32 value);
    // The copy-data record: value, byte count ((characters + 1) * 2), text, NUL.
    static QByteArray copyDataRecord(qint32 value, const QString &text);
};

Q_DECLARE_METATYPE(WindowMessage)
