#include "database/letters/letteraddress.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

struct AddressCase
{
    const char *name;
    LetterAddress address;
    QStringList lines;
    QString salutation;
};

TEST(LetterAddress, BlockAndSalutationFollowThePostalRules)
{
    const AddressCase cases[] = {
        {"woman at home",
         {{}, u"Frau"_s, u"Anna"_s, u"Müller"_s, {}, u"Bahnhofstrasse 1"_s, u"3011"_s, u"Bern"_s, u"Schweiz"_s},
         {u"Frau Anna Müller"_s, u"Bahnhofstrasse 1"_s, u"3011 Bern"_s},
         u"Sehr geehrte Frau Müller,"_s},
        {"man with a doctor's title, country as code",
         {{}, u"Herr Dr."_s, u"Peter"_s, u"Huber"_s, {}, u"Seeweg 4"_s, u"8001"_s, u"Zürich"_s, u"CH"_s},
         {u"Herr Dr. Peter Huber"_s, u"Seeweg 4"_s, u"8001 Zürich"_s},
         u"Sehr geehrter Herr Dr. Huber,"_s},
        {"firm with a contact and Zusatz",
         {u"Brunner AG"_s, u"Herr"_s, u"Urs"_s, u"Brunner"_s, u"Abteilung Einkauf"_s, u"Industriestrasse 9"_s,
          u"6003"_s, u"Luzern"_s, {}},
         {u"Brunner AG"_s, u"Herr Urs Brunner"_s, u"Abteilung Einkauf"_s, u"Industriestrasse 9"_s, u"6003 Luzern"_s},
         u"Sehr geehrter Herr Brunner,"_s},
        {"firm alone",
         {u"Bärtschi GmbH"_s, {}, {}, {}, {}, u"Postfach"_s, u"4001"_s, u"Basel"_s, {}},
         {u"Bärtschi GmbH"_s, u"Postfach"_s, u"4001 Basel"_s},
         u"Sehr geehrte Damen und Herren,"_s},
        {"unknown title",
         {{}, u"Familie"_s, {}, u"Meier"_s, {}, u"Dorfplatz 2"_s, u"3800"_s, u"Interlaken"_s, {}},
         {u"Familie Meier"_s, u"Dorfplatz 2"_s, u"3800 Interlaken"_s},
         u"Sehr geehrte Damen und Herren,"_s},
        {"abroad: the country in capitals, last",
         {{}, u"Frau"_s, u"Eva"_s, u"Schulz"_s, {}, u"Hauptstraße 5"_s, u"10115"_s, u"Berlin"_s, u"Deutschland"_s},
         {u"Frau Eva Schulz"_s, u"Hauptstraße 5"_s, u"10115 Berlin"_s, u"DEUTSCHLAND"_s},
         u"Sehr geehrte Frau Schulz,"_s},
        {"no street",
         {{}, u"Herr"_s, u"Max"_s, u"Keller"_s, {}, {}, u"7000"_s, u"Chur"_s, u"Suisse"_s},
         {u"Herr Max Keller"_s, u"7000 Chur"_s},
         u"Sehr geehrter Herr Keller,"_s},
        {"a title without a name",
         {{}, u"Frau"_s, u"Lea"_s, {}, {}, u"Gasse 3"_s, u"9000"_s, u"St. Gallen"_s, {}},
         {u"Frau Lea"_s, u"Gasse 3"_s, u"9000 St. Gallen"_s},
         u"Sehr geehrte Damen und Herren,"_s},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.address.lines(u"Schweiz"_s), c.lines);
        EXPECT_EQ(c.address.salutation(), c.salutation);
    }
}

TEST(LetterAddress, HomeIsTheSendersCountry)
{
    EXPECT_TRUE(IsHomeCountry(u"D"_s, u"Deutschland"_s));
    EXPECT_FALSE(IsHomeCountry(u"Schweiz"_s, u"Deutschland"_s));
    EXPECT_TRUE(IsHomeCountry(u""_s, u"Deutschland"_s));
    EXPECT_TRUE(IsHomeCountry(u"österreich"_s, u"AT"_s));
}

} // namespace
