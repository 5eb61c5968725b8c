#include "addressgenerator.h"

#include "database/engines/engine.h"

#include <QDateTime>
#include <QStringList>

#include <random>

namespace {

const QStringList &firstNames()
{
    static const QStringList names = {
        QStringLiteral("Jürg"), QStringLiteral("Jörg"), QStringLiteral("Björn"), QStringLiteral("Sören"),
        QStringLiteral("René"), QStringLiteral("Renée"), QStringLiteral("Käthi"), QStringLiteral("Hansueli"),
        QStringLiteral("Ursula"), QStringLiteral("Beat"), QStringLiteral("Reto"), QStringLiteral("Daniela"),
        QStringLiteral("Zoë"), QStringLiteral("Anna"), QStringLiteral("Lukas"), QStringLiteral("Jürgen"),
        QStringLiteral("Günther"), QStringLiteral("Sabine"), QStringLiteral("Monika"), QStringLiteral("Thomas"),
        QStringLiteral("Stefan"), QStringLiteral("Michèle"), QStringLiteral("Françoise"), QStringLiteral("Andreas"),
        QStringLiteral("Peter"), QStringLiteral("Ruth"), QStringLiteral("Hans-Peter"), QStringLiteral("Gérald"),
        QStringLiteral("Lea"), QStringLiteral("Nicole"), QStringLiteral("Marco"), QStringLiteral("Özlem"),
    };
    return names;
}

const QStringList &surnames()
{
    static const QStringList names = {
        QStringLiteral("Müller"), QStringLiteral("Meier"), QStringLiteral("Schmid"), QStringLiteral("Keller"),
        QStringLiteral("Weber"), QStringLiteral("Huber"), QStringLiteral("Schneider"), QStringLiteral("Brunner"),
        QStringLiteral("Baumann"), QStringLiteral("Fischer"), QStringLiteral("Gerber"), QStringLiteral("Zürcher"),
        QStringLiteral("Bühler"), QStringLiteral("Lüthi"), QStringLiteral("Schläpfer"), QStringLiteral("Nägeli"),
        QStringLiteral("Wälti"), QStringLiteral("Käser"), QStringLiteral("Grünig"), QStringLiteral("Jäggi"),
        QStringLiteral("Hämmerli"), QStringLiteral("Kälin"), QStringLiteral("Schäfer"), QStringLiteral("Köhler"),
        QStringLiteral("Krüger"), QStringLiteral("Böhm"), QStringLiteral("Schröder"), QStringLiteral("Wagner"),
        QStringLiteral("Hoffmann"), QStringLiteral("Zimmermann"), QStringLiteral("Yılmaz"), QStringLiteral("Rüegg"),
    };
    return names;
}

struct Place
{
    const char *zip;
    const char *city;
    const char *country;
    const char *phonePrefix;
};

const Place places[] = {
    {"8001", "Zürich", "Schweiz", "+41 44"}, {"3011", "Bern", "Schweiz", "+41 31"},
    {"4051", "Basel", "Schweiz", "+41 61"}, {"6003", "Luzern", "Schweiz", "+41 41"},
    {"9000", "St. Gallen", "Schweiz", "+41 71"}, {"1201", "Genève", "Schweiz", "+41 22"},
    {"8400", "Winterthur", "Schweiz", "+41 52"}, {"2502", "Biel/Bienne", "Schweiz", "+41 32"},
    {"3600", "Thun", "Schweiz", "+41 33"}, {"7000", "Chur", "Schweiz", "+41 81"},
    {"6300", "Zug", "Schweiz", "+41 41"}, {"8200", "Schaffhausen", "Schweiz", "+41 52"},
    {"80331", "München", "Deutschland", "+49 89"}, {"50667", "Köln", "Deutschland", "+49 221"},
    {"40213", "Düsseldorf", "Deutschland", "+49 211"}, {"90402", "Nürnberg", "Deutschland", "+49 911"},
    {"23552", "Lübeck", "Deutschland", "+49 451"}, {"37073", "Göttingen", "Deutschland", "+49 551"},
    {"97070", "Würzburg", "Deutschland", "+49 931"}, {"66111", "Saarbrücken", "Deutschland", "+49 681"},
};

const QStringList &streets()
{
    static const QStringList names = {
        QStringLiteral("Bahnhofstrasse"), QStringLiteral("Hauptstraße"), QStringLiteral("Dorfstrasse"),
        QStringLiteral("Mühlegasse"), QStringLiteral("Kirchweg"), QStringLiteral("Sonnenbergstrasse"),
        QStringLiteral("Lärchenweg"), QStringLiteral("Rösslimatt"), QStringLiteral("Schützenmattweg"),
        QStringLiteral("Gartenstraße"), QStringLiteral("Schlossberg"), QStringLiteral("Bärenplatz"),
        QStringLiteral("Seestrasse"), QStringLiteral("Am Mühlbach"), QStringLiteral("Talstraße"),
    };
    return names;
}

const QStringList &companyForms()
{
    static const QStringList forms = {
        QStringLiteral("%1 AG"), QStringLiteral("%1 & Söhne GmbH"), QStringLiteral("Bäckerei %1"),
        QStringLiteral("Schreinerei %1 AG"), QStringLiteral("%1 Treuhand GmbH"), QStringLiteral("Gärtnerei %1"),
        QStringLiteral("Elektro %1 AG"), QStringLiteral("Malergeschäft %1"),
    };
    return forms;
}

const QStringList &notes()
{
    static const QStringList texts = {
        QStringLiteral("Kontakt an der Messe.\r\nRückruf erwünscht."),
        QStringLiteral("Bevorzugt Bestellungen per E-Mail."),
        QStringLiteral("Zahlt zuverlässig, Skonto 2 %.\r\nLieferung nur vormittags."),
        QStringLiteral("Neue Adresse ab nächstem Quartal prüfen."),
        QStringLiteral("Grüße an die ganze Familie übermitteln."),
    };
    return texts;
}

QString asciiMail(const QString &text)
{
    QString mail;
    for (const QChar c : text.toLower()) {
        switch (c.unicode()) {
        case 0x00E4: mail += QLatin1String("ae"); break;
        case 0x00F6: mail += QLatin1String("oe"); break;
        case 0x00FC: mail += QLatin1String("ue"); break;
        case 0x00DF: mail += QLatin1String("ss"); break;
        case 0x00E9: case 0x00E8: case 0x00EB: mail += QLatin1Char('e'); break;
        case 0x00E7: mail += QLatin1Char('c'); break;
        case 0x0131: mail += QLatin1Char('i'); break;
        default:
            if (c.isLetterOrNumber() && c.unicode() < 0x80)
                mail += c;
        }
    }
    return mail;
}

class Generator
{
public:
    explicit Generator(std::uint64_t seed) : m_random(seed) {}

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return number(1, 100) <= percent; }
    const QString &pick(const QStringList &list) { return list.at(number(0, static_cast<int>(list.size()) - 1)); }

    QString phone(const char *prefix)
    {
        return QString::fromLatin1(prefix) + QStringLiteral(" %1 %2 %3")
                                                  .arg(number(100, 999))
                                                  .arg(number(10, 99))
                                                  .arg(number(10, 99));
    }

    QVariantList record(int id)
    {
        const QString firstname = pick(firstNames());
        const QString name = pick(surnames());
        const Place &place = places[number(0, static_cast<int>(std::size(places)) - 1)];
        const bool swiss = QLatin1String(place.country) == QLatin1String("Schweiz");
        const QString company = chance(30) ? pick(companyForms()).arg(name) : QString();
        const QDateTime created(QDate(2000, 1, 1).addDays(number(0, 9000)), QTime(number(7, 18), number(0, 59)));
        const QString mnemonic = asciiMail(name).left(4).toUpper() + QString::number(id).rightJustified(7, u'0');
        return {
            id,
            mnemonic,
            company.isEmpty() ? QVariant() : QVariant(company),
            chance(50) ? QStringLiteral("Herr") : QStringLiteral("Frau"),
            firstname,
            name,
            QString(pick(streets()) + QLatin1Char(' ') + QString::number(number(1, 120))),
            QString::fromLatin1(place.zip),
            QString::fromUtf8(place.city),
            QString::fromUtf8(place.country),
            phone(place.phonePrefix),
            chance(60) ? QVariant(phone(swiss ? "+41 79" : "+49 171")) : QVariant(),
            QString(asciiMail(firstname) + QLatin1Char('.') + asciiMail(name)
                    + (swiss ? QLatin1String("@bluewin.ch") : QLatin1String("@web.de"))),
            swiss ? QStringLiteral("de-ch") : QStringLiteral("de"),
            created,
            created.addDays(number(0, 400)),
            chance(85) ? QVariant(QDate(1940, 1, 1).addDays(number(0, 23000))) : QVariant(),
            QVariant(chance(5)),
            QVariant(chance(40)),
            QVariant(chance(10)),
            QVariant(company.isEmpty()),
            number(0, 5),
            chance(15) ? QVariant(pick(notes())) : QVariant(),
        };
    }

private:
    std::mt19937_64 m_random;
};

} // namespace

void GenerateAddresses(Engine &engine, int count, std::uint64_t seed)
{
    const QString insert = QStringLiteral(
        "INSERT INTO Address (Id, AddrId, Company, Title, Firstname, Name, Address1, Zip, City, Country, Phone, "
        "Mobile, EMail, Language, DateCrea, DateMut, Birthday, Flag_Inactive, Flag_Customer, Flag_Supplier, "
        "Flag_Private, Rating, Note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Generator generator(seed);
    Transaction transaction(engine);
    for (int id = 1; id <= count; ++id)
        engine.exec(insert, generator.record(id));
    transaction.commit();
}
