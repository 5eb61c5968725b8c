#include "database/vcard/vcardtext.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(VCardText, EscapesAndUnescapesBackToTheText)
{
    const struct
    {
        const char *name;
        QString text;
        QString escaped;
    } cases[] = {
        {"plain", u"Müller"_s, u"Müller"_s},
        {"marks", u"a,b;c\\d"_s, u"a\\,b\\;c\\\\d"_s},
        {"line feed", u"eins\nzwei"_s, u"eins\\nzwei"_s},
        {"trailing backslash", u"C:\\"_s, u"C:\\\\"_s},
        {"empty", QString(), QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VCardEscaped(c.text), c.escaped) << c.name;
        EXPECT_EQ(VCardUnescaped(c.escaped), c.text) << c.name;
    }
    // Every line break is "\n"; the CR goes.
    EXPECT_EQ(VCardEscaped(u"a\r\nb\rc"_s), u"a\\nb\\nc"_s);
    EXPECT_EQ(VCardLineBreaks(u"a\r\nb\rc\nd"_s), u"a\nb\nc\nd"_s);
}

TEST(VCardText, ReadsWhatOtherWritersEscape)
{
    EXPECT_EQ(VCardUnescaped(u"Zeile\\NZwei \\: \\x"_s), u"Zeile\nZwei : \\x"_s);
    // 2.1 escapes only the semicolon: a backslash stays.
    EXPECT_EQ(VCardUnescaped(u"C:\\temp\\;x\\n"_s, true), u"C:\\temp;x\\n"_s);
}

TEST(VCardText, SplitsOnlyAtSeparatorsNotEscaped)
{
    EXPECT_EQ(VCardComponents(u"Muster\\;mann;Hans;;;"_s, u';'), (QStringList{u"Muster;mann"_s, u"Hans"_s, {}, {}, {}}));
    EXPECT_EQ(VCardComponents(u"Kunde,Lieferant\\,neu"_s, u','), (QStringList{u"Kunde"_s, u"Lieferant,neu"_s}));
    EXPECT_EQ(VCardComponents(u"a\\\\;b"_s, u';'), (QStringList{u"a\\"_s, u"b"_s}));
    EXPECT_EQ(VCardComponents(QString(), u';'), QStringList{QString()});
}

} // namespace
