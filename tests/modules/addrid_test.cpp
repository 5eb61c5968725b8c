#include "database/address/addrid.h"
#include "modules/phonesearch.h"
#include "modules/ratingcolor.h"

#include <gtest/gtest.h>

TEST(AddrIdTest, StemsFromFirmOrName)
{
    struct Case
    {
        const char *company;
        const char *name;
        const char *firstname;
        const char *stem;
    };
    const Case cases[] = {
        {"Müller & Co. AG", "", "", "Müller&0"},   // the ampersand is the second word
        {"IBM", "", "", "IBM00000"},
        {"", "O'Neil", "Ann", "ONeilAnn"},
        {"", "Schneider", "Hans", "SchneidH"},
        {"", "Müller", "Hans", "MüllerHa"},
        {"", "  Müller ", " Hans ", "MüllerHa"},
        {"Back\\slash AG", "", "", "Back\\slA"},
        {"Dr. \"Huber\" Söhne", "Meier", "Anna", "DrHuber0"},   // the firm wins over the name
        {"", "Li", "", "Li000000"},
        {"", "", "", "00000000"},
        {"", "vanDerBerg", "Eva", "vanDerBE"},   // the case stays
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AddrIdStem(QString::fromUtf8(c.company), QString::fromUtf8(c.name), QString::fromUtf8(c.firstname)),
                  QString::fromUtf8(c.stem))
            << c.company << "|" << c.name << "|" << c.firstname;
    }
}

TEST(AddrIdTest, CounterFollowsTheHighestStoredNumber)
{
    const QString stem = QStringLiteral("MüllerHa");
    EXPECT_EQ(AddrIdAfter(stem, QString()), QStringLiteral("MüllerHa0001"));
    EXPECT_EQ(AddrIdAfter(stem, QStringLiteral("MüllerHa0007")), QStringLiteral("MüllerHa0008"));
    EXPECT_EQ(AddrIdAfter(stem, QStringLiteral("MüllerHa9998")), QStringLiteral("MüllerHa9999"));
    // Letters after the digits are not read.
    EXPECT_EQ(AddrIdAfter(stem, QStringLiteral("MüllerHa0041x")), QStringLiteral("MüllerHa0042"));
    EXPECT_EQ(AddrIdAfter(stem, QStringLiteral("MüllerHax")), QStringLiteral("MüllerHa0001"));
}

TEST(PhoneSearchTest, TypedNumbersKeepTheirDigits)
{
    EXPECT_EQ(PhoneSearchDigits(QStringLiteral("+41 (0)33 123 45 67")), QStringLiteral("410331234567"));
    EXPECT_EQ(PhoneSearchDigits(QStringLiteral("033 123 45 67")), QStringLiteral("331234567"));
    EXPECT_EQ(PhoneSearchDigits(QStringLiteral("00 41 33")), QStringLiteral("04133"));   // one zero only
    EXPECT_EQ(PhoneSearchDigits(QStringLiteral(" (-/.) ")), QString());
    EXPECT_EQ(DigitsOnly(QStringLiteral(" 0 33/12 ")), QStringLiteral("03312"));
}

TEST(RatingColorTest, ValuesAreClampedToFiveColours)
{
    struct Case
    {
        const char *rating;
        QColor colour;
    };
    const Case cases[] = {
        {"5", QColor(0, 255, 0)},       {"2", QColor(0, 255, 0)},       {"1", QColor(157, 255, 157)},
        {"0", QColor(255, 255, 255)},   {"", QColor(255, 255, 255)},    {"-1", QColor(255, 172, 0)},
        {"-2", QColor(255, 0, 0)},      {"-9", QColor(255, 0, 0)},      {"abc", QColor(255, 255, 255)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RatingColor(QLatin1String(c.rating)), c.colour) << c.rating;
}
