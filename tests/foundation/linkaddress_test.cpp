#include "foundation/linkaddress.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// What a record's URL box may open: web addresses only, never a path or program.
TEST(LinkAddress, OnlyWebAddressesAreMadeOfAUrlText)
{
    const struct
    {
        const char *text;
        const char *url;   // empty: refused
    } cases[] = {
        {"www.firma.ch", "http://www.firma.ch"},
        {" firma.ch/kontakt?x=1 ", "http://firma.ch/kontakt?x=1"},
        {"https://www.firma.ch/", "https://www.firma.ch/"},
        {"HTTP://Firma.ch", "http://firma.ch"},
        {"www.firma.ch:8080/a", "http://www.firma.ch:8080/a"},
        {"müller.ch", "http://müller.ch"},
        {"/path/to/script", ""},
        {"./script.sh", ""},
        {"~/bin/run", ""},
        {"file:///usr/bin/xterm", ""},
        {"javascript:alert(1)", ""},
        {"ftp://firma.ch", ""},
        {"smb://server/share", ""},
        {"C:\\Programme\\x.exe", ""},
        {"xterm -e sh", ""},
        {"xterm", ""},
        {"http://intranet/wiki", "http://intranet/wiki"},
        {"http://user:pw@firma.ch", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebAddressOf(QString::fromUtf8(c.text)).toString(), QString::fromUtf8(c.url)) << c.text;
}

TEST(LinkAddress, OnlyAPlainMailAddressIsMadeOfAnEMailText)
{
    const struct
    {
        const char *text;
        const char *url;
    } cases[] = {
        {"urs@keller.ch", "mailto:urs@keller.ch"},
        {"mailto:urs@keller.ch", "mailto:urs@keller.ch"},
        {"urs@keller.ch?attach=/etc/passwd", ""},
        {"urs@keller.ch&cc=x@y.ch", ""},
        {"/usr/bin/xterm", ""},
        {"urs keller@x.ch", ""},
        {"keller.ch", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MailAddressOf(QString::fromUtf8(c.text)).toString(), QString::fromUtf8(c.url)) << c.text;
}
