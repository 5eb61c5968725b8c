#include "database/address/addresscard.h"

#include "database/dataset/dataset.h"
#include "database/engines/databaseerror.h"
#include "database/vcard/vcard.h"
#include "database/vcard/vcardtext.h"
#include "database/vcard/vcardwriter.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr QLatin1String Exact("X-VELMORA");
// Names our own cards: they hold the whole record.
constexpr QLatin1String ProductId("-//Brakkow//Velmora//DE");
constexpr QLatin1String FieldParameter("FIELD");
// Marks a TEL that is not the number its types would make it.
constexpr QLatin1String TelParameter("X-VELMORA-FIELD");

// Fields a card never carries: Id, the record's number in its own database,
// and Pw, a password, which must not leave the database in a file that
// other programs read and people pass on.
bool isNotCarried(const QString &field)
{
    return field.compare(u"Id"_s, Qt::CaseInsensitive) == 0 || field.compare(u"Pw"_s, Qt::CaseInsensitive) == 0;
}

// The fields the standard properties carry.
const QStringList &standardFields()
{
    static const QStringList fields{
        u"Name"_s,  u"Firstname"_s, u"Company"_s,  u"Title"_s,  u"Address1"_s, u"Address2"_s,
        u"City"_s,  u"Zip"_s,       u"Country"_s,  u"Phone"_s,  u"PhoneDirect"_s, u"Mobile"_s,
        u"Fax"_s,   u"EMail"_s,     u"Url"_s,      u"Birthday"_s, u"Note"_s,   u"Language"_s,
        u"Picture"_s, u"Flag_Customer"_s, u"Flag_Supplier"_s, u"AddrId"_s};
    return fields;
}

// The four numbers and the types a card of ours gives them.
const struct TelField
{
    const char *field;
    const char *types;
} TelFields[] = {{"Phone", "work,voice"}, {"PhoneDirect", "work,voice"}, {"Mobile", "cell"}, {"Fax", "work,fax"}};

const struct
{
    const char *field;
    const char *category;
    const char *english;
} Categories[] = {{"Flag_Customer", "Kunde", "Customer"}, {"Flag_Supplier", "Lieferant", "Supplier"}};

QVariant valueOf(DataSet &dataSet, const QString &field)
{
    const Field *found = dataSet.findField(field);
    return found ? found->value() : QVariant();
}

QString textOf(DataSet &dataSet, const QString &field)
{
    const QVariant value = valueOf(dataSet, field);
    return value.isNull() ? QString() : value.toString();
}

QString parameterValue(const QString &value)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9_.-]*$"_s);
    return plain.match(value).hasMatch() ? value : u'"' + value + u'"';
}

QString mediaType(const QByteArray &picture)
{
    if (picture.startsWith("\xFF\xD8\xFF"))
        return u"image/jpeg"_s;
    if (picture.startsWith("\x89PNG"))
        return u"image/png"_s;
    if (picture.startsWith("GIF8"))
        return u"image/gif"_s;
    if (picture.startsWith("BM"))
        return u"image/bmp"_s;
    return u"application/octet-stream"_s;
}

// RFC 6350 carries binary data inline as a data URI (RFC 2397).
QString dataUri(const QString &mediaType, const QByteArray &bytes)
{
    return u"data:"_s + mediaType + u";base64,"_s + QString::fromLatin1(bytes.toBase64());
}

// A value as the exact property writes it: parameters and value.
std::pair<QString, QString> exactForm(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text.contains(u'\r'))
            return {u";VALUE=uri"_s, dataUri(u"text/plain;charset=utf-8"_s, text.toUtf8())};
        return {QString(), VCardEscaped(text)};
    }
    case QMetaType::QByteArray:
        return {u";VALUE=uri"_s, dataUri(u"application/octet-stream"_s, value.toByteArray())};
    case QMetaType::Bool:
        return {QString(), value.toBool() ? u"1"_s : u"0"_s};
    case QMetaType::Double:
        return {QString(), QString::number(value.toDouble(), 'g', 17)};
    case QMetaType::QDate:
        return {QString(), value.toDate().toString(Qt::ISODate)};
    case QMetaType::QDateTime:
        return {QString(), value.toDateTime().toString(Qt::ISODateWithMs)};
    case QMetaType::QTime:
        return {QString(), value.toTime().toString(Qt::ISODateWithMs)};
    default:
        return {QString(), VCardEscaped(value.toString())};
    }
}

void writeExact(VCardWriter &writer, const QString &field, const QVariant &value)
{
    const auto [parameters, text] = exactForm(value);
    writer.add(Exact, u";"_s + FieldParameter + u'=' + parameterValue(field) + parameters, text);
}

bool isFlag(const QString &field)
{
    return std::any_of(std::begin(Categories), std::end(Categories),
                       [&](const auto &category) { return field.compare(QLatin1String(category.field), Qt::CaseInsensitive) == 0; });
}

// What the standard property of field reads back of value: a text with its
// line breaks as "\n", the birthday's date, a flag as listed or not.
QVariant standardView(const QString &field, const QVariant &value)
{
    if (field.compare(u"Birthday"_s, Qt::CaseInsensitive) == 0)
        return value.toDate();
    if (isFlag(field))
        return value.toBool();
    if (value.userType() == QMetaType::QString)
        return VCardLineBreaks(value.toString());
    return value;
}

// Whether a field of the standard properties needs its exact copy too: a
// flag's false is no more listed than a null is.
bool needsExactCopy(const QString &field, const QVariant &value)
{
    return isFlag(field) || standardView(field, value) != value;
}

} // namespace

const QStringList &AddressCard::propertyNames()
{
    static const QStringList names{u"BEGIN"_s, u"END"_s,   u"VERSION"_s, u"PRODID"_s, u"N"_s,    u"FN"_s,
                                   u"ORG"_s,   u"TITLE"_s, u"ADR"_s,     u"TEL"_s,    u"EMAIL"_s, u"URL"_s,
                                   u"BDAY"_s,  u"NOTE"_s,  u"LANG"_s,    u"PHOTO"_s,  u"CATEGORIES"_s, u"UID"_s,
                                   Exact};
    return names;
}

void AddressCard::write(VCardWriter &writer, DataSet &dataSet, const TelTypes &telTypes)
{
    const auto text = [&](const char *field) { return textOf(dataSet, QLatin1String(field)); };
    const auto escaped = [&](const char *field) { return VCardEscaped(text(field)); };
    const auto add = [&](const QString &name, const QString &parameters, const char *field) {
        if (!text(field).isEmpty())
            writer.add(name, parameters, escaped(field));
    };
    writer.begin();
    writer.add(u"PRODID"_s, QString(), ProductId);
    const QString name = text("Name");
    const QString firstname = text("Firstname");
    if (!name.isEmpty() || !firstname.isEmpty())
        writer.add(u"N"_s, QString(), VCardEscaped(name) + u';' + VCardEscaped(firstname) + u";;;"_s);
    QString formatted = QString(firstname + u' ' + name).trimmed();
    if (formatted.isEmpty())
        formatted = text("Company").isEmpty() ? text("AddrId") : text("Company");
    writer.add(u"FN"_s, QString(), VCardEscaped(formatted));
    add(u"ORG"_s, QString(), "Company");
    add(u"TITLE"_s, QString(), "Title");
    const QStringList address{QString(), text("Address1"), text("Address2"), text("City"), QString(), text("Zip"),
                              text("Country")};
    if (std::any_of(address.cbegin(), address.cend(), [](const QString &part) { return !part.isEmpty(); })) {
        QStringList parts;
        for (const QString &part : address)
            parts.append(VCardEscaped(part));
        writer.add(u"ADR"_s, u";TYPE=work"_s, parts.join(u';'));
    }
    for (const TelField &tel : TelFields) {
        const QString field = QLatin1String(tel.field);
        QString parameters = u";VALUE=text"_s;
        const auto kept = telTypes.constFind(field);
        const QString types = kept != telTypes.cend() ? *kept : QLatin1String(tel.types);
        if (!types.isEmpty())
            parameters += u";TYPE="_s + types;
        if (field == u"Phone")
            parameters += u";PREF=1"_s;
        // A number whose types would not place it says its field.
        if (field == u"PhoneDirect" || kept != telTypes.cend())
            parameters += u';' + TelParameter + u'=' + field;
        add(u"TEL"_s, parameters, tel.field);
    }
    add(u"EMAIL"_s, u";TYPE=work"_s, "EMail");
    add(u"URL"_s, QString(), "Url");
    const QDate birthday = valueOf(dataSet, u"Birthday"_s).toDate();
    if (birthday.isValid())
        writer.add(u"BDAY"_s, QString(), birthday.toString(u"yyyyMMdd"_s));
    add(u"NOTE"_s, QString(), "Note");
    add(u"LANG"_s, QString(), "Language");
    const QVariant picture = valueOf(dataSet, u"Picture"_s);
    if (!picture.isNull() && !picture.toByteArray().isEmpty()) {
        const QByteArray bytes = picture.toByteArray();
        writer.add(u"PHOTO"_s, QString(), dataUri(mediaType(bytes), bytes));
    }
    QStringList categories;
    for (const auto &category : Categories) {
        if (valueOf(dataSet, QLatin1String(category.field)).toBool())
            categories.append(QLatin1String(category.category));
    }
    if (!categories.isEmpty())
        writer.add(u"CATEGORIES"_s, QString(), categories.join(u','));
    add(u"UID"_s, u";VALUE=text"_s, "AddrId");

    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const Field *field = dataSet.field(i);
        const QVariant value = field->value();
        if (value.isNull() || isNotCarried(field->name()))
            continue;
        if (!standardFields().contains(field->name(), Qt::CaseInsensitive) || needsExactCopy(field->name(), value))
            writeExact(writer, field->name(), value);
    }
    writer.end();
}

namespace {

// Raised for a property no field takes as it is.
AddressCard::Skip skipped(const VCardProperty &property, const QString &what)
{
    return AddressCard::Skip{property.line, u"Zeile %1: %2"_s.arg(property.line).arg(what)};
}

bool isBase64(const VCardProperty &property)
{
    const QStringList encoding = property.parameter(u"ENCODING"_s);
    return encoding.contains(u"b"_s, Qt::CaseInsensitive) || encoding.contains(u"BASE64"_s, Qt::CaseInsensitive);
}

// Pads are not counted: other readers take a value with one "=" too many.
QByteArray base64Of(const VCardProperty &property, QStringView data)
{
    QByteArray bytes;
    bytes.reserve(data.size());
    for (const QChar c : data) {
        if (!c.isSpace())
            bytes += char(c.unicode() < 128 ? c.unicode() : '!');
    }
    while (bytes.endsWith('='))
        bytes.chop(1);
    const auto decoded = QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw skipped(property, u"Die Daten von %1 sind kein gültiges Base64, nicht übernommen."_s.arg(property.name));
    return *decoded;
}

// The bytes of a data URI (RFC 2397); null for a value that is none.
std::optional<QByteArray> dataUriBytes(const VCardProperty &property, const QString &value)
{
    if (!value.startsWith(u"data:"_s, Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0)
        throw skipped(property, u"Dem Wert (data:) fehlt das Komma vor den Daten, nicht übernommen."_s);
    const QStringView data = QStringView(value).mid(comma + 1);
    if (QStringView(value).left(comma).endsWith(u";base64"_s, Qt::CaseInsensitive))
        return base64Of(property, data);
    return QByteArray::fromPercentEncoding(data.toUtf8());
}

// The picture of PHOTO: inline as a data URI (4.0) or base64 (3.0, 2.1);
// null for a picture that is only linked.
QVariant pictureOf(const VCardProperty &property)
{
    if (isBase64(property))
        return base64Of(property, property.value);
    const std::optional<QByteArray> bytes = dataUriBytes(property, property.value);
    return bytes ? QVariant(*bytes) : QVariant();
}

// BDAY as yyyymmdd or yyyy-mm-dd, a date-time (3.0 allows one) giving its
// date; 4.0's reduced forms ("--0203", "1985-04") no field takes.
QDate birthdayOf(const VCardProperty &property, const QString &text)
{
    const QString date = text.trimmed().section(u'T', 0, 0);
    QDate day;
    if (date.size() == 8 && std::all_of(date.cbegin(), date.cend(), [](QChar c) { return c.isDigit(); }))
        day = QDate(date.left(4).toInt(), date.mid(4, 2).toInt(), date.mid(6, 2).toInt());
    else
        day = QDate::fromString(date, Qt::ISODate);
    if (day.isValid())
        return day;
    static const QRegularExpression withoutYear(u"^--(\\d\\d)?-?(\\d\\d)?$"_s);
    static const QRegularExpression withoutDay(u"^\\d{4}(-\\d\\d)?$"_s);
    if (withoutYear.match(date).hasMatch())
        throw skipped(property, u"Geburtstag ohne Jahr nicht übernommen."_s);
    if (withoutDay.match(date).hasMatch())
        throw skipped(property, u"Geburtstag ohne Tag nicht übernommen."_s);
    throw skipped(property, u"Das Geburtsdatum \"%1\" ist kein Datum mit Jahr, Monat und Tag, nicht übernommen."_s.arg(text));
}

// The value of an exact property for field.
QVariant exactValue(const VCardProperty &property, const Field &field, bool legacy)
{
    const FieldType type = field.type();
    const auto bytesFor = [&](const QByteArray &bytes) {
        return isBinaryType(type) ? QVariant(bytes) : QVariant(QString::fromUtf8(bytes));
    };
    // Written as 3.0 has it (ENCODING=b) before cards of ours were 4.0 throughout.
    if (isBase64(property))
        return bytesFor(base64Of(property, property.value));
    if (property.parameter(u"VALUE"_s).contains(u"uri"_s, Qt::CaseInsensitive)) {
        if (const std::optional<QByteArray> bytes = dataUriBytes(property, property.value))
            return bytesFor(*bytes);
    }
    const QString text = VCardUnescaped(property.value, legacy);
    const auto refuse = [&] {
        return skipped(property, u"\"%1\" ist kein gültiger Wert für das Feld '%2', nicht übernommen."_s.arg(text, field.name()));
    };
    if (type == FieldType::Date) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            throw refuse();
        return date;
    }
    if (type == FieldType::Time) {
        const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
        if (!time.isValid())
            throw refuse();
        return time;
    }
    if (isDateTimeType(type)) {
        const QDateTime stamp = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!stamp.isValid())
            throw refuse();
        return stamp;
    }
    if (isNumericType(type) && !isIntegerType(type)) {
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            throw refuse();
        return number;
    }
    if (isBinaryType(type))
        return text.toUtf8();
    return text;
}

// The TYPE values of a number as it is kept: lower case, without "pref",
// which the field's place says.
QString typesOf(const VCardProperty &property)
{
    QStringList types;
    for (const QString &type : property.parameter(u"TYPE"_s)) {
        const QString word = type.trimmed().toLower();
        if (!word.isEmpty() && word != u"pref" && !types.contains(word))
            types.append(word);
    }
    return types.join(u',');
}

// Types that say no more than the field does: a work number with or
// without "voice", as our own cards and most programs write it.
bool sameTypes(const QString &types, const char *fieldTypes)
{
    const auto words = [](const QString &text) {
        QStringList list = text.split(u',', Qt::SkipEmptyParts);
        list.removeAll(u"voice"_s);
        std::sort(list.begin(), list.end());
        return list;
    };
    return words(types) == words(QLatin1String(fieldTypes));
}

// The numbers of the TEL properties: one marked for its field goes there,
// cell and fax numbers to Mobile and Fax, the others (the preferred, then
// work numbers first) to Phone and then PhoneDirect. A number whose field
// is taken is said, and types no field would give are kept.
void addPhones(const VCard &card, AddressCard::Reading &reading)
{
    const QList<const VCardProperty *> numbers = card.all(u"TEL"_s);
    if (numbers.isEmpty())
        return;
    QMap<QString, const VCardProperty *> phones{
        {u"Phone"_s, nullptr}, {u"PhoneDirect"_s, nullptr}, {u"Mobile"_s, nullptr}, {u"Fax"_s, nullptr}};
    QList<const VCardProperty *> voice;
    QList<const VCardProperty *> left;
    const auto number = [&](const VCardProperty *property) {
        QString text = VCardUnescaped(property->value, card.isLegacy()).trimmed();
        if (text.startsWith(u"tel:"_s, Qt::CaseInsensitive))
            text = text.mid(4);
        return text;
    };
    const auto place = [&](const QString &field, const VCardProperty *property) {
        if (!phones.value(field))
            phones[field] = property;
        else
            left.append(property);
    };
    for (const VCardProperty *property : numbers) {
        if (number(property).isEmpty())
            continue;
        const QString marked = property->parameter(TelParameter).value(0);
        if (phones.contains(marked))
            place(marked, property);
        else if (property->hasType(u"fax"_s))
            place(u"Fax"_s, property);
        else if (property->hasType(u"cell"_s))
            place(u"Mobile"_s, property);
        else
            voice.append(property);
    }
    std::stable_partition(voice.begin(), voice.end(), [](const VCardProperty *p) { return p->hasType(u"work"_s); });
    std::stable_partition(voice.begin(), voice.end(), [](const VCardProperty *p) { return p->isPreferred(); });
    for (const VCardProperty *property : std::as_const(voice))
        place(phones.value(u"Phone"_s) ? u"PhoneDirect"_s : u"Phone"_s, property);
    for (const TelField &tel : TelFields) {
        const QString field = QLatin1String(tel.field);
        const VCardProperty *property = phones.value(field);
        reading.values.append({field, property ? QVariant(number(property)) : QVariant()});
        if (property)
            reading.sources.insert(field, property);
        if (property && !sameTypes(typesOf(*property), tel.types))
            reading.telTypes.insert(field, typesOf(*property));
    }
    for (const VCardProperty *property : std::as_const(left))
        reading.skipped.append(
            skipped(*property, u"Die Telefonnummer %1 findet kein freies Feld mehr, nicht übernommen."_s.arg(number(property))));
}

// The property of that name of the type wanted, else the preferred, else
// the first.
const VCardProperty *chosen(const VCard &card, const QString &name, const QString &type = QString())
{
    const QList<const VCardProperty *> all = card.all(name);
    if (!type.isEmpty()) {
        for (const VCardProperty *property : all) {
            if (property->hasType(type))
                return property;
        }
    }
    for (const VCardProperty *property : all) {
        if (property->isPreferred())
            return property;
    }
    return all.value(0);
}

// Name and first name of N; without a family name there, the formatted name
// FN less the given name, so that a card with a name is never refused for
// the lack of one.
void addNames(const VCard &card, const QString &company, AddressCard::Reading &reading)
{
    const bool legacy = card.isLegacy();
    const VCardProperty *n = card.property(u"N"_s);
    const VCardProperty *fn = card.property(u"FN"_s);
    const QStringList parts = n ? VCardComponents(n->value, u';', legacy) : QStringList();
    QString name = parts.value(0).trimmed();
    QString firstname = parts.value(1).trimmed();
    if (name.isEmpty() && fn) {
        QString formatted = VCardUnescaped(fn->value, legacy).trimmed();
        if (formatted == company)
            formatted.clear();
        if (!firstname.isEmpty() && formatted.startsWith(firstname + u' '))
            formatted = formatted.mid(firstname.size() + 1).trimmed();
        if (formatted == firstname)
            formatted.clear();
        name = formatted;
    }
    if (name.isEmpty() && company.isEmpty())
        name = std::exchange(firstname, QString());
    const auto textValue = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    if (n || !name.isEmpty())
        reading.values.append({u"Name"_s, textValue(name)});
    if (n) {
        reading.values.append({u"Firstname"_s, textValue(firstname)});
        reading.sources.insert(u"Name"_s, n);
        reading.sources.insert(u"Firstname"_s, n);
    }
    // Without TITLE the name's prefix ("Dr.") is the nearest to a salutation.
    if (n && !card.property(u"TITLE"_s) && !parts.value(3).isEmpty())
        reading.values.append({u"Title"_s, parts.value(3)});
}

// The property that carries a field's value.
QString propertyOf(const QString &field)
{
    static const QHash<QString, QString> properties{
        {u"name"_s, u"N"_s},       {u"firstname"_s, u"N"_s},   {u"company"_s, u"ORG"_s},    {u"title"_s, u"TITLE"_s},
        {u"address1"_s, u"ADR"_s}, {u"address2"_s, u"ADR"_s},  {u"city"_s, u"ADR"_s},      {u"zip"_s, u"ADR"_s},
        {u"country"_s, u"ADR"_s},  {u"phone"_s, u"TEL"_s},     {u"phonedirect"_s, u"TEL"_s}, {u"mobile"_s, u"TEL"_s},
        {u"fax"_s, u"TEL"_s},      {u"email"_s, u"EMAIL"_s},   {u"url"_s, u"URL"_s},        {u"language"_s, u"LANG"_s},
        {u"addrid"_s, u"UID"_s}};
    return properties.value(field.toLower(), Exact);
}

// A text longer than its field leaves the field empty and is kept whole at
// the end of the note, under its property and field ("ADR Zip: 27613-3502"),
// and is listed: cut, the address would be wrong without a word.
void keepLongTextsInNote(AddressCard::Reading &reading, const AddressCard::FieldIndex &fields, int line)
{
    const Field *noteField = fields.find(u"Note"_s);
    QStringList lines;
    for (AddressCard::Value &value : reading.values) {
        const Field *field = fields.find(value.field);
        if (!field || field == noteField || field->fits(value.value))
            continue;
        const QString text = u"%1 %2: %3"_s.arg(propertyOf(field->name()), field->name(), value.value.toString());
        lines.append(text);
        reading.skipped.append({line, u"Karte ab Zeile %1: "_s.arg(line)
                                          + TooLongText(field->name(), characterCount(value.value.toString()), field->size())
                                          + u" Er steht ganz in der Notiz: "_s + text});
        value.value = QVariant();
    }
    if (lines.isEmpty() || !noteField)
        return;
    const auto note = std::find_if(reading.values.begin(), reading.values.end(), [&](const AddressCard::Value &value) {
        return fields.find(value.field) == noteField;
    });
    if (note == reading.values.end()) {
        reading.values.append({noteField->name(), lines.join(u'\n')});
        return;
    }
    const QString before = note->value.toString();
    note->value = before.isEmpty() ? lines.join(u'\n') : before + u'\n' + lines.join(u'\n');
}

} // namespace


AddressCard::FieldIndex::FieldIndex(DataSet &dataSet)
{
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        Field *field = dataSet.field(i);
        m_exact.insert(field->name(), field);
        m_folded.insert(field->name().toLower(), field);
        m_all.append(field);
    }
}

Field *AddressCard::FieldIndex::find(const QString &name) const
{
    // Nearly every name comes spelt as the field is.
    if (Field *field = m_exact.value(name))
        return field;
    return m_folded.value(name.toLower());
}

AddressCard::Reading AddressCard::read(const VCard &card, const FieldIndex &fields)
{
    const bool legacy = card.isLegacy();
    Reading reading;
    QList<Value> &values = reading.values;
    const auto textValue = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    const auto text = [&](const VCardProperty *property) { return VCardUnescaped(property->value, legacy); };
    const auto setText = [&](const char *name, const char *field) {
        if (const VCardProperty *property = chosen(card, QLatin1String(name))) {
            values.append({QLatin1String(field), textValue(text(property))});
            reading.sources.insert(QLatin1String(field), property);
        }
    };
    // A value no field takes leaves the field as the card found it.
    const auto taking = [&](auto &&take) {
        try {
            take();
        } catch (const Skip &skip) {
            reading.skipped.append(skip);
        }
    };

    QString company;
    if (const VCardProperty *org = card.property(u"ORG"_s)) {
        QStringList units = VCardComponents(org->value, u';', legacy);
        units.removeAll(QString());
        company = units.join(u", "_s);
        values.append({u"Company"_s, textValue(company)});
        reading.sources.insert(u"Company"_s, org);
    }
    addNames(card, company, reading);
    setText("TITLE", "Title");
    if (const VCardProperty *adr = chosen(card, u"ADR"_s, u"work"_s)) {
        const QStringList parts = VCardComponents(adr->value, u';', legacy);
        const std::pair<int, const char *> places[] = {{1, "Address1"}, {2, "Address2"}, {3, "City"}, {5, "Zip"}, {6, "Country"}};
        for (const auto &[index, field] : places) {
            values.append({QLatin1String(field), textValue(parts.value(index))});
            reading.sources.insert(QLatin1String(field), adr);
        }
    }
    addPhones(card, reading);
    setText("EMAIL", "EMail");
    setText("URL", "Url");
    if (const VCardProperty *bday = card.property(u"BDAY"_s))
        taking([&] {
            values.append({u"Birthday"_s, birthdayOf(*bday, text(bday))});
            reading.sources.insert(u"Birthday"_s, bday);
        });
    setText("NOTE", "Note");
    setText("LANG", "Language");
    if (const VCardProperty *photo = card.property(u"PHOTO"_s)) {
        taking([&] {
            const QVariant picture = pictureOf(*photo);
            if (!picture.isNull()) {
                values.append({u"Picture"_s, picture});
                reading.sources.insert(u"Picture"_s, photo);
            }
        });
    }
    const QList<const VCardProperty *> categoryLists = card.all(u"CATEGORIES"_s);
    if (!categoryLists.isEmpty()) {
        QStringList named;
        for (const VCardProperty *property : categoryLists)
            named += VCardComponents(property->value, u',', legacy);
        for (const auto &category : Categories) {
            const bool listed = std::any_of(named.cbegin(), named.cend(), [&](const QString &name) {
                return name.trimmed().compare(QLatin1String(category.category), Qt::CaseInsensitive) == 0
                    || name.trimmed().compare(QLatin1String(category.english), Qt::CaseInsensitive) == 0;
            });
            values.append({QLatin1String(category.field), listed});
        }
    }
    if (const VCardProperty *uid = card.property(u"UID"_s)) {
        const QString addrId = text(uid).trimmed();
        const Field *field = fields.find(u"AddrId"_s);
        // Another program's UID (a URN of 45 characters) is no address number.
        if (!addrId.isEmpty() && field && (field->size() <= 0 || addrId.size() <= field->size()))
            values.append({u"AddrId"_s, addrId});
        else
            reading.foreignUid = addrId;
    }

    for (const VCardProperty *property : card.all(Exact)) {
        const QString name = property->parameter(FieldParameter).value(0);
        const Field *field = fields.find(name);
        if (!field || isNotCarried(name))
            continue;
        QVariant exact;
        try {
            exact = exactValue(*property, *field, legacy);
        } catch (const Skip &skip) {
            reading.skipped.append(skip);
            continue;
        }
        if (!standardFields().contains(field->name(), Qt::CaseInsensitive)) {
            values.append({field->name(), exact, true});
            continue;
        }
        // Taken only while the standard property says what it would of it:
        // another program may have changed that and left the copy.
        const auto standard = std::find_if(values.begin(), values.end(), [&](const Value &value) {
            return value.field.compare(field->name(), Qt::CaseInsensitive) == 0;
        });
        const QVariant said = standard != values.end() ? standard->value : isFlag(field->name()) ? QVariant(false) : QVariant();
        if (standardView(field->name(), exact) != said)
            continue;
        if (standard != values.end())
            *standard = Value{field->name(), exact, true};
        else
            values.append({field->name(), exact, true});
    }
    values.erase(std::remove_if(values.begin(), values.end(), [&](const Value &value) { return !fields.find(value.field); }),
                 values.end());
    keepLongTextsInNote(reading, fields, card.line);
    // A card of ours holds every field that has a value: the others are empty.
    const VCardProperty *product = card.property(u"PRODID"_s);
    if (product && product->value == ProductId) {
        QSet<const Field *> given;
        for (const Value &value : std::as_const(values))
            given.insert(fields.find(value.field));
        for (const Field *field : fields.all()) {
            if (!given.contains(field) && !isNotCarried(field->name()))
                values.append({field->name(), QVariant(), true});
        }
    }
    return reading;
}

QString AddressCard::telTypesText(const TelTypes &types)
{
    QStringList parts;
    for (auto it = types.cbegin(); it != types.cend(); ++it)
        parts.append(it.key() + u'=' + it.value());
    return parts.join(u';');
}

AddressCard::TelTypes AddressCard::telTypesOf(const QString &text)
{
    TelTypes types;
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals > 0)
            types.insert(part.left(equals), part.mid(equals + 1));
    }
    return types;
}

namespace {

bool isEmptyValue(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.userType()) {
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty();
    case QMetaType::Bool:
        return !value.toBool();
    default:
        return false;
    }
}

// Whether the card's value says what the field holds already.
bool holds(const Field &field, const AddressCard::Value &card)
{
    const QVariant current = field.value();
    // An exact value tells a null apart; a standard one counts null, an
    // empty text and false as one.
    const auto empty = [&](const QVariant &value) { return card.exact ? value.isNull() : isEmptyValue(value); };
    if (empty(current) || empty(card.value))
        return empty(current) == empty(card.value);
    try {
        return field.convert(card.value) == current;
    } catch (const DatabaseError &) {
        return false;
    }
}

} // namespace

bool AddressCard::apply(const FieldIndex &fields, const QList<Value> &values)
{
    bool changed = false;
    for (const Value &value : values) {
        Field *field = fields.find(value.field);
        if (field && !holds(*field, value)) {
            field->setValue(value.value);
            changed = true;
        }
    }
    return changed;
}
