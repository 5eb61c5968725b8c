#include "database/carddav/cardmerge.h"

#include "database/address/addresscard.h"
#include "database/vcard/vcard.h"
#include "database/vcard/vcardreader.h"
#include "database/vcard/vcardtext.h"
#include "database/vcard/vcardwriter.h"

#include <QHash>
#include <QList>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// A content line with its folded continuations, as written, and the number
// of its first line, as the reader counts them.
struct RawLine
{
    QByteArray text;
    int number = 0;
};

QList<RawLine> contentLines(const QByteArray &card)
{
    QList<RawLine> lines;
    int number = 0;
    for (QByteArray line : card.split('\n')) {
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if ((line.startsWith(' ') || line.startsWith('\t')) && !lines.isEmpty())
            lines.last().text += "\r\n" + line;
        else if (!line.isEmpty())
            lines.append({line, number});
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

// The parts of a structured value, still escaped.
QStringList rawComponents(const QString &value)
{
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\\' && i + 1 < value.size()) {
            parts.last() += value.mid(i, 2);
            ++i;
        } else if (value.at(i) == u';') {
            parts.append(QString());
        } else {
            parts.last() += value.at(i);
        }
    }
    return parts;
}

// The parameters as written again, the values of one name that came
// together joined by commas as they were ("TYPE=work,voice").
QString parametersText(const QList<VCardProperty::Parameter> &parameters, const QStringList &left)
{
    QString text;
    QString last;
    for (const VCardProperty::Parameter &parameter : parameters) {
        if (left.contains(parameter.name))
            continue;
        const QString &value = parameter.value;
        text += parameter.name == last ? u","_s : u';' + parameter.name + u'=';
        text += value.contains(u':') || value.contains(u';') || value.contains(u',') ? u'"' + value + u'"' : value;
        last = parameter.name;
    }
    return text;
}

// Their property with our value: its group and parameters kept, but for
// those that say how the old value was written. An address and a name keep
// the parts no field holds (post box, region; further names, prefix, suffix).
QByteArray withOurValue(const VCardProperty &theirs, const VCardProperty &ours)
{
    QString value = ours.value;
    const auto merge = [&](int size, std::initializer_list<int> held) {
        QStringList parts = rawComponents(theirs.value);
        const QStringList mine = rawComponents(ours.value);
        while (parts.size() < size)
            parts.append(QString());
        for (int index : held)
            parts[index] = mine.value(index);
        value = parts.join(u';');
    };
    if (theirs.name == u"ADR")
        merge(7, {1, 2, 3, 5, 6});
    else if (theirs.name == u"N")
        merge(5, {0, 1});
    static const QStringList encodings{u"VALUE"_s, u"ENCODING"_s, u"CHARSET"_s};
    const QString parameters = parametersText(theirs.parameters, encodings);
    VCardWriter writer;
    writer.add(theirs.group.isEmpty() ? theirs.name : theirs.group + u'.' + theirs.name, parameters, value);
    QByteArray line = writer.data();
    line.chop(2);
    return line;
}

// Their categories without those the flags are, empty when none is left.
QByteArray withoutFlags(const VCardProperty &theirs)
{
    static const QStringList flags{u"kunde"_s, u"customer"_s, u"lieferant"_s, u"supplier"_s};
    QStringList kept;
    for (const QString &category : theirs.value.split(u','))
        if (!flags.contains(VCardUnescaped(category).trimmed().toLower()))
            kept.append(category);
    if (kept.isEmpty())
        return {};
    VCardProperty copy = theirs;
    copy.value = kept.join(u',');
    return withOurValue(theirs, copy);
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    const auto blank = [](const QVariant &value) {
        return value.isNull() || (value.userType() == QMetaType::QString && value.toString().isEmpty())
            || (value.userType() == QMetaType::Bool && !value.toBool());
    };
    return blank(a) ? blank(b) : a == b;
}

QVariant valueOf(const AddressCard::Reading &reading, const QString &field)
{
    for (const AddressCard::Value &value : reading.values) {
        if (value.field.compare(field, Qt::CaseInsensitive) == 0)
            return value.value;
    }
    return {};
}

// A card read with the fields it gives, its properties by line.
struct ReadCard
{
    ReadCard(const QByteArray &data, const AddressCard::FieldIndex &fields)
        : reader(data), card(reader.cards().value(0)), reading(AddressCard::read(card, fields, true))
    {
        for (const VCardProperty &property : card.properties)
            byLine.insert(property.line, &property);
        for (auto it = reading.sources.cbegin(); it != reading.sources.cend(); ++it)
            fieldsOf[it.value()].append(it.key());
    }

    VCardReader reader;
    const VCard card;
    const AddressCard::Reading reading;
    QHash<int, const VCardProperty *> byLine;
    QHash<const VCardProperty *, QStringList> fieldsOf;
};

} // namespace

QByteArray CardForServer(const QByteArray &ours)
{
    QByteArray card;
    for (const RawLine &line : contentLines(ours))
        card += photoForServer(line.text) + "\r\n";
    return card;
}

QByteArray CardForServer(const QByteArray &ours, const QByteArray &server, const AddressCard::FieldIndex &fields)
{
    const ReadCard theirs(server, fields);
    if (theirs.card.properties.isEmpty())
        return CardForServer(ours);
    const ReadCard mine(ours, fields);
    const auto changed = [&](const QString &field) {
        return !sameValue(valueOf(theirs.reading, field), valueOf(mine.reading, field));
    };
    const auto anyChanged = [&](const QStringList &list) { return std::any_of(list.cbegin(), list.cend(), changed); };
    const bool namesChanged = anyChanged({u"Name"_s, u"Firstname"_s, u"Company"_s});
    const bool flagsChanged = anyChanged({u"Flag_Customer"_s, u"Flag_Supplier"_s});
    const QList<RawLine> ourLines = contentLines(ours);
    const QList<RawLine> theirLines = contentLines(server);
    QHash<int, QByteArray> ourText;
    for (const RawLine &line : ourLines)
        ourText.insert(line.number, line.text);
    QSet<QString> theirNames;
    for (const RawLine &line : theirLines)
        theirNames.insert(propertyName(line.text));

    QByteArray merged;
    QSet<int> used;   // our lines placed among theirs
    for (const RawLine &line : ourLines) {
        const QString name = propertyName(line.text);
        if (name == u"BEGIN" || name == u"VERSION" || name == u"PRODID")
            merged += line.text + "\r\n";
    }
    for (const RawLine &line : theirLines) {
        const QString name = propertyName(line.text);
        static const QStringList ourOwn{u"BEGIN"_s, u"END"_s, u"VERSION"_s, u"PRODID"_s, u"X-VELMORA"_s};
        const VCardProperty *property = theirs.byLine.value(line.number);
        const QStringList held = property ? theirs.fieldsOf.value(property) : QStringList();
        if (ourOwn.contains(name) || (name == u"FN" && namesChanged))
            continue;
        if (name == u"CATEGORIES" && flagsChanged && property) {
            if (const QByteArray kept = withoutFlags(*property); !kept.isEmpty())
                merged += kept + "\r\n";
            continue;
        }
        if (held.isEmpty() || !anyChanged(held)) {
            merged += line.text + "\r\n";
            continue;
        }
        const VCardProperty *source = nullptr;
        for (const QString &field : held) {
            if (!source)
                source = mine.reading.sources.value(field);
        }
        // Emptied here: the property goes.
        if (!source)
            continue;
        used.insert(source->line);
        merged += (source->name == u"PHOTO" ? photoForServer(ourText.value(source->line)) : withOurValue(*property, *source))
            + "\r\n";
    }
    for (const RawLine &line : ourLines) {
        const QString name = propertyName(line.text);
        const VCardProperty *property = mine.byLine.value(line.number);
        const QStringList held = property ? mine.fieldsOf.value(property) : QStringList();
        bool add = false;
        if (name == u"X-VELMORA")
            add = true;
        else if (name == u"FN")
            add = namesChanged || !theirNames.contains(name);
        else if (name == u"UID")
            add = !theirNames.contains(name);
        else if (name == u"CATEGORIES")
            add = flagsChanged;
        else if (!held.isEmpty())
            add = !used.contains(line.number) && anyChanged(held);
        if (add)
            merged += photoForServer(line.text) + "\r\n";
    }
    merged += "END:VCARD\r\n";
    return merged;
}
