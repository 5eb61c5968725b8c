#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

// A text a database keeps whose bytes are no valid UTF-8, as another program
// may have written it. Read into a QString each bad byte would become a
// replacement character, so it is handed on as its bytes and written back
// as a text of exactly those bytes; as a QString (toString()) it reads with
// the replacement characters, for showing.
struct RawText
{
    QByteArray bytes;

    QString text() const { return QString::fromUtf8(bytes); }
    friend bool operator==(const RawText &left, const RawText &right) { return left.bytes == right.bytes; }
};
Q_DECLARE_METATYPE(RawText)

// The value of such a text; each one is made here, so that it converts to
// a QString wherever it goes.
inline QVariant RawTextValue(const QByteArray &bytes)
{
    static const bool converts = QMetaType::registerConverter<RawText, QString>(&RawText::text);
    Q_UNUSED(converts);
    return QVariant::fromValue(RawText{bytes});
}
