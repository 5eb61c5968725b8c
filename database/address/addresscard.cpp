#include "database/address/addresscard.h"

#include "database/dataset/dataset.h"
#include "database/engines/databaseerror.h"
#include "database/vcard/vcard.h"
#include "database/vcard/vcardtext.h"
#include "database/vcard/vcardwriter.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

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

// A value as the exact property writes it: parameters and value.
std::pair<QString, QString> exactForm(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text.contains(u'\r'))
            return {u";ENCODING=b"_s, QString::fromLatin1(text.toUtf8().toBase64())};
        return {QString(), VCardEscaped(text)};
    }
    case QMetaType::QByteArray:
        return {u";ENCODING=b"_s, QString::fromLatin1(value.toByteArray().toBase64())};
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

void AddressCard::write(VCardWriter &writer, DataSet &dataSet)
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
    add(u"TEL"_s, u";VALUE=text;TYPE=work,voice;PREF=1"_s, "Phone");
    add(u"TEL"_s, u";VALUE=text;TYPE=work,voice;"_s + TelParameter + u"=PhoneDirect"_s, "PhoneDirect");
    add(u"TEL"_s, u";VALUE=text;TYPE=cell"_s, "Mobile");
    add(u"TEL"_s, u";VALUE=text;TYPE=work,fax"_s, "Fax");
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
        writer.add(u"PHOTO"_s, QString(),
                   u"data:"_s + mediaType(bytes) + u";base64,"_s + QString::fromLatin1(bytes.toBase64()));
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

DatabaseError unreadable(const VCardProperty &property, const QString &what)
{
    return DatabaseError(u"Zeile %1: %2"_s.arg(property.line).arg(what));
}

bool isBase64(const VCardProperty &property)
{
    const QStringList encoding = property.parameter(u"ENCODING"_s);
    return encoding.contains(u"b"_s, Qt::CaseInsensitive) || encoding.contains(u"BASE64"_s, Qt::CaseInsensitive);
}

QByteArray base64Of(const VCardProperty &property, QStringView data)
{
    QByteArray bytes;
    for (const QChar c : data) {
        if (!c.isSpace())
            bytes += char(c.unicode() < 128 ? c.unicode() : '!');
    }
    const auto decoded = QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw unreadable(property, u"Die Daten von %1 sind kein gültiges Base64."_s.arg(property.name));
    return *decoded;
}

// The picture of PHOTO: inline as a data URI (4.0) or base64 (3.0, 2.1);
// null for a picture that is only linked.
QVariant pictureOf(const VCardProperty &property)
{
    if (isBase64(property))
        return base64Of(property, property.value);
    if (!property.value.startsWith(u"data:"_s, Qt::CaseInsensitive))
        return QVariant();
    const qsizetype comma = property.value.indexOf(u',');
    if (comma < 0)
        throw unreadable(property, u"Dem Bild (data:) fehlt das Komma vor den Daten."_s);
    const QStringView data = QStringView(property.value).mid(comma + 1);
    if (QStringView(property.value).left(comma).endsWith(u";base64"_s, Qt::CaseInsensitive))
        return base64Of(property, data);
    return QByteArray::fromPercentEncoding(data.toUtf8());
}

QDate birthdayOf(const VCardProperty &property, const QString &text)
{
    // A date-time (3.0 allows one) gives its date.
    const QString date = text.trimmed().section(u'T', 0, 0);
    QDate day = QDate::fromString(date, u"yyyyMMdd"_s);
    if (!day.isValid())
        day = QDate::fromString(date, Qt::ISODate);
    if (!day.isValid())
        throw unreadable(property, u"Das Geburtsdatum \"%1\" ist kein Datum mit Jahr, Monat und Tag."_s.arg(text));
    return day;
}

// The value of an exact property for field.
QVariant exactValue(const VCardProperty &property, const Field &field, bool legacy)
{
    const FieldType type = field.type();
    if (isBase64(property)) {
        const QByteArray bytes = base64Of(property, property.value);
        return isBinaryType(type) ? QVariant(bytes) : QVariant(QString::fromUtf8(bytes));
    }
    const QString text = VCardUnescaped(property.value, legacy);
    const auto refuse = [&] {
        return unreadable(property, u"\"%1\" ist kein gültiger Wert für das Feld '%2'."_s.arg(text, field.name()));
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

// The numbers of the TEL properties: one marked for its field goes there,
// cell and fax numbers to Mobile and Fax, the others (the preferred one
// first) to Phone and then PhoneDirect.
void addPhones(const VCard &card, QList<AddressCard::Value> &values)
{
    const QList<const VCardProperty *> numbers = card.all(u"TEL"_s);
    if (numbers.isEmpty())
        return;
    QMap<QString, QString> phones{{u"Phone"_s, QString()}, {u"PhoneDirect"_s, QString()},
                                  {u"Mobile"_s, QString()}, {u"Fax"_s, QString()}};
    QList<const VCardProperty *> voice;
    const auto number = [&](const VCardProperty *property) {
        QString text = VCardUnescaped(property->value, card.isLegacy()).trimmed();
        if (text.startsWith(u"tel:"_s, Qt::CaseInsensitive))
            text = text.mid(4);
        return text;
    };
    const auto place = [&](const QString &field, const VCardProperty *property) {
        if (phones.value(field).isEmpty())
            phones[field] = number(property);
    };
    for (const VCardProperty *property : numbers) {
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
    std::stable_partition(voice.begin(), voice.end(), [](const VCardProperty *p) { return p->isPreferred(); });
    for (const VCardProperty *property : std::as_const(voice)) {
        if (phones.value(u"Phone"_s).isEmpty())
            place(u"Phone"_s, property);
        else
            place(u"PhoneDirect"_s, property);
    }
    for (auto it = phones.cbegin(); it != phones.cend(); ++it)
        values.append({it.key(), it.value().isEmpty() ? QVariant() : QVariant(it.value())});
}

} // namespace

QList<AddressCard::Value> AddressCard::values(const VCard &card, DataSet &dataSet)
{
    const bool legacy = card.isLegacy();
    QList<Value> values;
    const auto textValue = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    const auto text = [&](const VCardProperty *property) { return VCardUnescaped(property->value, legacy); };
    // The preferred property of that name, else the first.
    const auto chosen = [&](const char *name) -> const VCardProperty * {
        const QList<const VCardProperty *> all = card.all(QLatin1String(name));
        for (const VCardProperty *property : all) {
            if (property->isPreferred())
                return property;
        }
        return all.value(0);
    };
    const auto setText = [&](const char *name, const char *field) {
        if (const VCardProperty *property = chosen(name))
            values.append({QLatin1String(field), textValue(text(property))});
    };

    QString company;
    if (const VCardProperty *org = card.property(u"ORG"_s)) {
        QStringList units = VCardComponents(org->value, u';', legacy);
        units.removeAll(QString());
        company = units.join(u", "_s);
        values.append({u"Company"_s, textValue(company)});
    }
    if (const VCardProperty *n = card.property(u"N"_s)) {
        const QStringList parts = VCardComponents(n->value, u';', legacy);
        values.append({u"Name"_s, textValue(parts.value(0))});
        values.append({u"Firstname"_s, textValue(parts.value(1))});
        // Without TITLE the name's prefix ("Dr.") is the nearest to a salutation.
        if (!card.property(u"TITLE"_s) && !parts.value(3).isEmpty())
            values.append({u"Title"_s, parts.value(3)});
    } else if (const VCardProperty *fn = card.property(u"FN"_s)) {
        if (text(fn) != company)
            values.append({u"Name"_s, textValue(text(fn))});
    }
    setText("TITLE", "Title");
    if (const VCardProperty *adr = chosen("ADR")) {
        const QStringList parts = VCardComponents(adr->value, u';', legacy);
        const std::pair<int, const char *> places[] = {{1, "Address1"}, {2, "Address2"}, {3, "City"}, {5, "Zip"}, {6, "Country"}};
        for (const auto &[index, field] : places)
            values.append({QLatin1String(field), textValue(parts.value(index))});
    }
    addPhones(card, values);
    setText("EMAIL", "EMail");
    setText("URL", "Url");
    if (const VCardProperty *bday = card.property(u"BDAY"_s))
        values.append({u"Birthday"_s, birthdayOf(*bday, text(bday))});
    setText("NOTE", "Note");
    setText("LANG", "Language");
    if (const VCardProperty *photo = card.property(u"PHOTO"_s)) {
        const QVariant picture = pictureOf(*photo);
        if (!picture.isNull())
            values.append({u"Picture"_s, picture});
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
        const Field *field = dataSet.findField(u"AddrId"_s);
        // Another program's UID (a URN of 45 characters) is no address number.
        if (!addrId.isEmpty() && field && (field->size() <= 0 || addrId.size() <= field->size()))
            values.append({u"AddrId"_s, addrId});
    }

    for (const VCardProperty *property : card.all(Exact)) {
        const QString name = property->parameter(FieldParameter).value(0);
        const Field *field = dataSet.findField(name);
        if (!field || isNotCarried(name))
            continue;
        const QVariant exact = exactValue(*property, *field, legacy);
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
    values.erase(std::remove_if(values.begin(), values.end(), [&](const Value &value) { return !dataSet.findField(value.field); }),
                 values.end());
    // A card of ours holds every field that has a value: the others are empty.
    const VCardProperty *product = card.property(u"PRODID"_s);
    if (product && product->value == ProductId) {
        for (int i = 0; i < dataSet.fieldCount(); ++i) {
            const QString name = dataSet.field(i)->name();
            const bool given = std::any_of(values.cbegin(), values.cend(), [&](const Value &value) {
                return value.field.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (!given && !isNotCarried(name))
                values.append({name, QVariant(), true});
        }
    }
    return values;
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

bool AddressCard::apply(DataSet &dataSet, const QList<Value> &values)
{
    bool changed = false;
    for (const Value &value : values) {
        Field *field = dataSet.findField(value.field);
        if (field && !holds(*field, value)) {
            field->setValue(value.value);
            changed = true;
        }
    }
    return changed;
}
