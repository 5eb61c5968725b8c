#include "database/letters/letteraddress.h"

#include "database/dataset/dataset.h"
#include "database/dataset/field.h"

#include <QHash>

namespace {

QString fieldText(const DataSet &address, const char *name)
{
    const Field *field = address.findField(QString::fromLatin1(name));
    return field ? field->value().toString().trimmed() : QString();
}

QString joined(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            kept.append(part.trimmed());
    }
    return kept.join(u' ');
}

// The usual ways of writing the countries of the region, each to one key.
QString countryKey(const QString &country)
{
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> map;
        const struct
        {
            const char *key;
            const char *names;
        } table[] = {
            {"CH", "ch|che|schweiz|suisse|svizzera|svizra|switzerland"},
            {"DE", "d|de|deu|deutschland|germany|allemagne|brd"},
            {"AT", "a|at|aut|österreich|oesterreich|austria|autriche"},
            {"LI", "fl|li|lie|liechtenstein"},
            {"FR", "f|fr|fra|frankreich|france"},
            {"IT", "i|it|ita|italien|italia|italy|italie"},
        };
        for (const auto &entry : table) {
            for (const QString &name : QString::fromUtf8(entry.names).split(u'|'))
                map.insert(name, QString::fromLatin1(entry.key));
        }
        return map;
    }();
    const QString folded = country.trimmed().toLower();
    return keys.value(folded, folded);
}

} // namespace

LetterAddress LetterAddress::fromRecord(const DataSet &address)
{
    LetterAddress result;
    result.company = fieldText(address, "Company");
    result.title = fieldText(address, "Title");
    result.firstname = fieldText(address, "Firstname");
    result.name = fieldText(address, "Name");
    result.extra = fieldText(address, "Address1");
    result.street = fieldText(address, "Address2");
    result.zip = fieldText(address, "Zip");
    result.city = fieldText(address, "City");
    result.country = fieldText(address, "Country");
    return result;
}

bool IsHomeCountry(const QString &country, const QString &home)
{
    return country.trimmed().isEmpty() || countryKey(country) == countryKey(home);
}

QStringList LetterAddress::lines(const QString &home) const
{
    QStringList result;
    const auto add = [&result](const QString &line) {
        if (!line.trimmed().isEmpty())
            result.append(line.trimmed());
    };
    add(company);
    add(joined({title, firstname, name}));
    add(extra);
    add(street);
    add(joined({zip, city}));
    if (!IsHomeCountry(country, home))
        add(country.toUpper());
    return result;
}

QString LetterAddress::salutation() const
{
    const QString word = title.section(u' ', 0, 0).toLower();
    const QString rest = title.section(u' ', 1).trimmed();
    if (!name.isEmpty()) {
        const QString person = joined({rest, name});
        if (word == u"frau")
            return QStringLiteral("Sehr geehrte Frau %1,").arg(person);
        if (word == u"herr" || word == u"herrn")
            return QStringLiteral("Sehr geehrter Herr %1,").arg(person);
    }
    return QStringLiteral("Sehr geehrte Damen und Herren,");
}
