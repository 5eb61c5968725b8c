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
#include <QVarLengthArray>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString Exact = u"X-VELMORA"_s;
// Names our own cards: they hold the whole record.
constexpr QLatin1String ProductId("-//Brakkow//Velmora//DE");
const QString FieldParameter = u"FIELD"_s;
// Marks a TEL that is not the number its types would make it.
const QString TelParameter = u"X-VELMORA-FIELD"_s;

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
    const QString encoding = u"ENCODING"_s;
    return property.hasParameter(encoding, u"b") || property.hasParameter(encoding, u"BASE64");
}

// The value of a text, shared where it holds no escape.
QString unescaped(const QString &value, bool legacy)
{
    return value.contains(u'\\') ? VCardUnescaped(value, legacy) : value;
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

// A date and time as cards of ours write it ("2019-03-02T16:56:00.000")
// taken apart directly, every other form by Qt's ISO reader.
QDateTime isoDateTime(const QString &text)
{
    static constexpr char Form[] = "dddd-dd-ddTdd:dd:dd.ddd";
    const auto number = [&](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i)
            value = value * 10 + (text.at(i).unicode() - '0');
        return value;
    };
    bool plain = text.size() == qsizetype(sizeof(Form) - 1);
    for (qsizetype i = 0; plain && i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        plain = Form[i] == 'd' ? c >= u'0' && c <= u'9' : c == char16_t(Form[i]);
    }
    if (plain) {
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs);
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
    if (property.hasParameter(u"VALUE"_s, u"uri")) {
        if (const std::optional<QByteArray> bytes = dataUriBytes(property, property.value))
            return bytesFor(*bytes);
    }
    const QString text = unescaped(property.value, legacy);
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
        const QDateTime stamp = isoDateTime(text);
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
    for (const VCardProperty::Parameter &parameter : property.parameters) {
        if (parameter.name != u"TYPE")
            continue;
        for (const QStringView type : QStringView(parameter.value).tokenize(u',')) {
            const QString word = type.trimmed().toString().toLower();
            if (!word.isEmpty() && word != u"pref" && !types.contains(word))
                types.append(word);
        }
    }
    return types.join(u',');
}

// Types that say no more than the field does: a work number with or
// without "voice", as our own cards and most programs write it.
bool sameTypes(const QString &types, const char *fieldTypes)
{
    const auto words = [](QStringView text) {
        QVarLengthArray<QStringView, 8> list;
        for (const QStringView word : text.tokenize(u',', Qt::SkipEmptyParts)) {
            if (word != u"voice")
                list.append(word);
        }
        std::sort(list.begin(), list.end());
        return list;
    };
    const QString field = QLatin1String(fieldTypes);
    return words(types) == words(field);
}

// The numbers of the TEL properties: one marked for its field goes there,
// cell and fax numbers to Mobile and Fax, the others (the preferred, then
// work numbers first) to Phone and then PhoneDirect. A number whose field
// is taken is said, and types no field would give are kept.
void addPhones(const VCard &card, AddressCard::Reading &reading)
{
    // The numbers by their place in TelFields.
    enum { Phone, PhoneDirect, Mobile, Fax };
    QList<std::pair<const VCardProperty *, QString>> numbers;
    for (const VCardProperty &property : card.properties) {
        if (property.name != u"TEL")
            continue;
        QString text = unescaped(property.value, card.isLegacy()).trimmed();
        if (text.startsWith(u"tel:"_s, Qt::CaseInsensitive))
            text = text.mid(4);
        numbers.append({&property, text});
    }
    if (numbers.isEmpty())
        return;
    qsizetype phones[std::size(TelFields)] = {-1, -1, -1, -1};
    QList<qsizetype> voice;
    QList<qsizetype> left;
    const auto place = [&](int field, qsizetype number) {
        if (phones[field] < 0)
            phones[field] = number;
        else
            left.append(number);
    };
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const VCardProperty *property = numbers.at(i).first;
        if (numbers.at(i).second.isEmpty())
            continue;
        const QString marked = property->firstParameter(TelParameter);
        const auto field = std::find_if(std::begin(TelFields), std::end(TelFields),
                                        [&](const TelField &tel) { return marked == QLatin1String(tel.field); });
        if (field != std::end(TelFields))
            place(int(field - std::begin(TelFields)), i);
        else if (property->hasType(u"fax"_s))
            place(Fax, i);
        else if (property->hasType(u"cell"_s))
            place(Mobile, i);
        else
            voice.append(i);
    }
    std::stable_partition(voice.begin(), voice.end(), [&](qsizetype i) { return numbers.at(i).first->hasType(u"work"_s); });
    std::stable_partition(voice.begin(), voice.end(), [&](qsizetype i) { return numbers.at(i).first->isPreferred(); });
    for (const qsizetype i : std::as_const(voice))
        place(phones[Phone] >= 0 ? PhoneDirect : Phone, i);
    for (size_t slot = 0; slot < std::size(TelFields); ++slot) {
        const TelField &tel = TelFields[slot];
        const QString field = QLatin1String(tel.field);
        if (phones[slot] < 0) {
            reading.values.append({field, QVariant()});
            continue;
        }
        const auto &[property, number] = numbers.at(phones[slot]);
        reading.values.append({field, number});
        reading.noteSource(field, property);
        const QString types = typesOf(*property);
        if (!sameTypes(types, tel.types))
            reading.telTypes.insert(field, types);
    }
    for (const qsizetype i : std::as_const(left))
        reading.skipped.append(skipped(*numbers.at(i).first,
                                       u"Die Telefonnummer %1 findet kein freies Feld mehr, nicht übernommen."_s.arg(numbers.at(i).second)));
}

// The property of that name of the type wanted, else the preferred, else
// the first.
const VCardProperty *chosen(const VCard &card, const QString &name, const QString &type = QString())
{
    const VCardProperty *first = nullptr;
    const VCardProperty *preferred = nullptr;
    for (const VCardProperty &property : card.properties) {
        if (property.name != name)
            continue;
        if (!type.isEmpty() && property.hasType(type))
            return &property;
        if (!first)
            first = &property;
        if (!preferred && property.isPreferred())
            preferred = &property;
    }
    return preferred ? preferred : first;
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
        QString formatted = unescaped(fn->value, legacy).trimmed();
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
        reading.noteSource(u"Name"_s, n);
        reading.noteSource(u"Firstname"_s, n);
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
        const Field *field = fields.find(value);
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
    const auto note = std::find_if(reading.values.begin(), reading.values.end(),
                                   [&](const AddressCard::Value &value) { return fields.find(value) == noteField; });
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
        m_standard.append(standardFields().contains(field->name(), Qt::CaseInsensitive));
        m_carried.append(!isNotCarried(field->name()));
    }
}

bool AddressCard::FieldIndex::isStandard(const Field &field) const
{
    return m_standard.at(field.index());
}

bool AddressCard::FieldIndex::isCarried(const Field &field) const
{
    return m_carried.at(field.index());
}

Field *AddressCard::FieldIndex::find(const Value &value) const
{
    return value.target ? value.target : find(value.field);
}

Field *AddressCard::FieldIndex::find(const QString &name) const
{
    // Nearly every name comes spelt as the field is.
    if (Field *field = m_exact.value(name))
        return field;
    return m_folded.value(name.toLower());
}

AddressCard::Reading AddressCard::read(const VCard &card, const FieldIndex &fields, bool noteSources)
{
    const bool legacy = card.isLegacy();
    Reading reading;
    reading.notesSources = noteSources;
    QList<Value> &values = reading.values;
    values.reserve(fields.all().size() + 8);
    const auto textValue = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    const auto text = [&](const VCardProperty *property) { return unescaped(property->value, legacy); };
    const auto setText = [&](const QString &name, const QString &field) {
        if (const VCardProperty *property = chosen(card, name)) {
            values.append({field, textValue(text(property))});
            reading.noteSource(field, property);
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
        reading.noteSource(u"Company"_s, org);
    }
    addNames(card, company, reading);
    setText(u"TITLE"_s, u"Title"_s);
    if (const VCardProperty *adr = chosen(card, u"ADR"_s, u"work"_s)) {
        const QStringList parts = VCardComponents(adr->value, u';', legacy);
        const std::pair<int, QString> places[] = {
            {1, u"Address1"_s}, {2, u"Address2"_s}, {3, u"City"_s}, {5, u"Zip"_s}, {6, u"Country"_s}};
        for (const auto &[index, field] : places) {
            values.append({field, textValue(parts.value(index))});
            reading.noteSource(field, adr);
        }
    }
    addPhones(card, reading);
    setText(u"EMAIL"_s, u"EMail"_s);
    setText(u"URL"_s, u"Url"_s);
    if (const VCardProperty *bday = card.property(u"BDAY"_s))
        taking([&] {
            values.append({u"Birthday"_s, birthdayOf(*bday, text(bday))});
            reading.noteSource(u"Birthday"_s, bday);
        });
    setText(u"NOTE"_s, u"Note"_s);
    setText(u"LANG"_s, u"Language"_s);
    if (const VCardProperty *photo = card.property(u"PHOTO"_s)) {
        taking([&] {
            const QVariant picture = pictureOf(*photo);
            if (!picture.isNull()) {
                values.append({u"Picture"_s, picture});
                reading.noteSource(u"Picture"_s, photo);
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
        const Field *field = fields.find(property->firstParameter(FieldParameter));
        if (!field || !fields.isCarried(*field))
            continue;
        QVariant exact;
        try {
            exact = exactValue(*property, *field, legacy);
        } catch (const Skip &skip) {
            reading.skipped.append(skip);
            continue;
        }
        if (!fields.isStandard(*field)) {
            values.append({field->name(), exact, true});
            continue;
        }
        // Taken only while the standard property says what it would of it:
        // another program may have changed that and left the copy.
        const auto standard = std::find_if(values.begin(), values.end(), [&](const Value &value) {
            return value.field.size() == field->name().size() && value.field.compare(field->name(), Qt::CaseInsensitive) == 0;
        });
        const QVariant said = standard != values.end() ? standard->value : isFlag(field->name()) ? QVariant(false) : QVariant();
        if (standardView(field->name(), exact) != said)
            continue;
        if (standard != values.end())
            *standard = Value{field->name(), exact, true};
        else
            values.append({field->name(), exact, true});
    }
    values.erase(std::remove_if(values.begin(), values.end(),
                                [&](Value &value) {
                                    value.target = fields.find(value.field);
                                    return !value.target;
                                }),
                 values.end());
    keepLongTextsInNote(reading, fields, card.line);
    // A card of ours holds every field that has a value: the others are empty.
    const VCardProperty *product = card.property(u"PRODID"_s);
    if (product && product->value == ProductId) {
        QVector<bool> given(fields.all().size());
        for (const Value &value : std::as_const(values))
            given[fields.find(value)->index()] = true;
        for (Field *field : fields.all()) {
            if (!given.at(field->index()) && fields.isCarried(*field))
                values.append({field->name(), QVariant(), true, field});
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

// Whether the card's value says what the field holds already (current).
bool holds(const Field &field, const QVariant &current, const AddressCard::Value &card)
{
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
        Field *field = fields.find(value);
        if (field && !holds(*field, field->value(), value)) {
            field->setValue(value.value);
            changed = true;
        }
    }
    return changed;
}

void AddressCard::fill(const FieldIndex &fields, const QList<Value> &values, QVector<QVariant> &record)
{
    for (const Value &value : values) {
        const Field *field = fields.find(value);
        if (!field)
            continue;
        QVariant &current = record[field->index()];
        if (!holds(*field, current, value))
            current = field->convert(value.value);
    }
}
