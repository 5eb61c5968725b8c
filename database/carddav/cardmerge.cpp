#include "database/carddav/cardmerge.h"

#include "database/address/addresscard.h"

#include <QList>

namespace {

// The content lines of a card, each with its folded continuations, as written.
QList<QByteArray> contentLines(const QByteArray &card)
{
    QList<QByteArray> lines;
    for (QByteArray line : card.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if ((line.startsWith(' ') || line.startsWith('\t')) && !lines.isEmpty())
            lines.last() += "\r\n" + line;
        else if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// "item1.EMAIL;TYPE=work:…" is an EMAIL.
QString propertyName(const QByteArray &line)
{
    qsizetype end = 0;
    while (end < line.size() && line.at(end) != ':' && line.at(end) != ';')
        ++end;
    QByteArray name = line.left(end);
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    return QString::fromLatin1(name).toUpper();
}

// "PHOTO:data:image/png;base64,…" as "PHOTO;ENCODING=b;TYPE=png:…": servers
// built on python-vobject (Radicale among them) keep a data URI only up to
// its comma, and every reader of ours and theirs takes the base64 form.
QByteArray photoForServer(const QByteArray &line)
{
    static const QByteArray prefix = "PHOTO:data:";
    const qsizetype comma = line.indexOf(',');
    if (!line.startsWith(prefix) || comma < 0 || !line.left(comma).endsWith(";base64"))
        return line;
    QByteArray type = line.mid(prefix.size(), comma - prefix.size() - 7);
    type = type.mid(type.indexOf('/') + 1);
    return "PHOTO;ENCODING=b;TYPE=" + type + ':' + line.mid(comma + 1);
}

} // namespace

QByteArray CardForServer(const QByteArray &ours, const QByteArray &server)
{
    QByteArray foreign;
    QByteArray uid;
    for (const QByteArray &line : contentLines(server)) {
        const QString name = propertyName(line);
        if (name == u"UID")
            uid = line;
        else if (!AddressCard::propertyNames().contains(name))
            foreign += line + "\r\n";
    }
    QByteArray merged;
    for (const QByteArray &line : contentLines(ours)) {
        // A card keeps its UID for good: the server's, where it gave one.
        if (!uid.isEmpty() && propertyName(line) == u"UID")
            continue;
        if (line == "END:VCARD") {
            merged += foreign;
            if (!uid.isEmpty())
                merged += uid + "\r\n";
        }
        merged += photoForServer(line) + "\r\n";
    }
    return merged;
}
