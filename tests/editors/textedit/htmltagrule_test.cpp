#include "editors/textedit/htmltagrule.h"

#include <gtest/gtest.h>

namespace {

struct TagOfCase
{
    const char *caption;
    const char *objectName;
    const char *tag;
};

TEST(HtmlTagRule, TagComesFromCaptionElseFromObjectName)
{
    const TagOfCase cases[] = {
        {"<H2>", "acH2", "h2"},
        {"Fett <b>", "acB", "b"},
        {"&Umbruch <br>", "acBR", "br"},
        {"Bild einf&ügen <i&mg>", "acImg", "img"}, // "&" goes before the tag is cut out
        {"Tags löschen <x>", "acX", "x"},
        {"Ohne Tag", "acLi", "li"},
        {"Leer <>", "acHR", "hr"},
        {"Offen <p", "acP", "p"},
        {"", "acABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrst"},
        {"Zwei <u> <b>", "acU", "u"},
    };
    for (const TagOfCase &c : cases) {
        EXPECT_EQ(HtmlTagRule::tagOf(QString::fromUtf8(c.caption), QString::fromUtf8(c.objectName)),
                  QString::fromUtf8(c.tag))
            << c.caption;
    }
}

struct ApplyCase
{
    const char *tag;
    const char *selection;
    const char *address;
    const char *result;
};

TEST(HtmlTagRule, EveryRuleReplacesTheSelectionAsTheMenuPromises)
{
    const ApplyCase cases[] = {
        {"h2", "Titel", "", "<h2>Titel</h2>"},
        {"H2", "Titel", "", "<h2>Titel</h2>"},
        {"b", "", "", "<b></b>"},
        {"li", "Punkt\nzwei", "", "<li>Punkt\nzwei</li>"},
        {"br", "weg damit", "", "<br>"},
        {"hr", "", "", "<hr>"},
        {"x", "<b>fett</b> und <i>kursiv</i>", "", "fett und kursiv"},
        {"x", "<B>Fett</B> Rest <", "", "Fett Rest <"},
        {"x", "a <b kein Ende", "", "a <b kein Ende"},
        {"a", "hier", "http://x.de/?a=1&b=\"2\"",
         "<a href=\"http://x.de/?a=1&b=\"2\"\" target=\"_blank\">hier</a>"},
        {"img", "Wort", "bild.png", "<img src=\"bild.png\" alt=\"\" border=\"0\">Wort"},
        {"img", "", "b.gif", "<img src=\"b.gif\" alt=\"\" border=\"0\">"},
    };
    for (const ApplyCase &c : cases) {
        const HtmlTagRule rule{QString::fromUtf8(c.tag)};
        EXPECT_EQ(rule.apply(QString::fromUtf8(c.selection), QString::fromUtf8(c.address)),
                  QString::fromUtf8(c.result))
            << c.tag << " / " << c.selection;
    }
}

TEST(HtmlTagRule, OnlyLinkAndImageAskForAnAddress)
{
    const HtmlTagRule link{QStringLiteral("a")};
    EXPECT_TRUE(link.needsSelection());
    EXPECT_TRUE(link.asksAddress());
    EXPECT_EQ(link.addressCaption(), QStringLiteral("Link"));
    EXPECT_EQ(link.addressPrompt(), QStringLiteral("Zieladresse?"));

    const HtmlTagRule image{QStringLiteral("img")};
    EXPECT_FALSE(image.needsSelection());
    EXPECT_TRUE(image.asksAddress());
    EXPECT_EQ(image.addressCaption(), QStringLiteral("Bild"));
    EXPECT_EQ(image.addressPrompt(), QStringLiteral("Bildadresse eingeben:"));

    for (const char *tag : {"h1", "b", "p", "br", "hr", "x", "abbr"}) {
        const HtmlTagRule rule{QString::fromLatin1(tag)};
        EXPECT_FALSE(rule.asksAddress()) << tag;
        EXPECT_FALSE(rule.needsSelection()) << tag;
    }
    EXPECT_EQ(HtmlTagRule(QStringLiteral("abbr")).kind(), HtmlTagRule::Kind::Enclose);
}

} // namespace
