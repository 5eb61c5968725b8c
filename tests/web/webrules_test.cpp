#include "web/rules/addressbox.h"
#include "web/rules/linklines.h"
#include "web/rules/webhistory.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

struct HistoryCase
{
    const char *name;
    QStringList visits;       // addresses loaded in this order
    QStringList expected;
    int expectedIndex;
};

// Going back and forward loads an address already in the list, so a visit
// models every step; the back steps are written as visits to the entry.
const HistoryCase historyCases[] = {
    {"back twice then a new address drops everything",
     {"http://a/", "http://b/", "http://c/", "http://b/", "http://a/", "http://d/"},
     {"http://d/"}, 0},
    {"back once then a new address keeps what lies before",
     {"http://a/", "http://b/", "http://c/", "http://b/", "http://d/"},
     {"http://a/", "http://d/"}, 1},
    {"revisiting only moves the index",
     {"http://a/", "http://b/", "http://c/", "http://A/"},
     {"http://a/", "http://b/", "http://c/"}, 0},
    {"a new address at the end is appended",
     {"http://a/", "http://b/"},
     {"http://a/", "http://b/"}, 1},
};

} // namespace

TEST(WebHistory, FilesVisitsAsTheBrowserHistoryRulesSay)
{
    for (const HistoryCase &test : historyCases) {
        SCOPED_TRACE(test.name);
        WebHistory history;
        for (const QString &address : test.visits)
            history.visit(address);
        EXPECT_EQ(history.historyList(), test.expected);
        EXPECT_EQ(history.historyIndex(), test.expectedIndex);
    }
}

TEST(WebHistory, BackAndForwardOnlyWithinTheList)
{
    WebHistory history;
    EXPECT_EQ(history.historyIndex(), -1);
    EXPECT_FALSE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());

    history.visit(QStringLiteral("http://a/"));
    EXPECT_FALSE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());

    history.visit(QStringLiteral("http://b/"));
    EXPECT_TRUE(history.canGoBack());
    EXPECT_EQ(history.backAddress(), QStringLiteral("http://a/"));
    EXPECT_FALSE(history.canGoForward());
    EXPECT_TRUE(history.forwardAddress().isEmpty());

    history.visit(history.backAddress());
    EXPECT_FALSE(history.canGoBack());
    EXPECT_TRUE(history.canGoForward());
    EXPECT_EQ(history.forwardAddress(), QStringLiteral("http://b/"));
}

TEST(AddressBox, GoSkipsWhatTheBoxShows)
{
    struct Case
    {
        const char *shown;
        const char *url;
        int noRef;
        bool skips;
    };
    const Case cases[] = {
        {"http://www.example.invalid/path/page.html", "http://www.example.invalid", 1, true},
        {"http://www.example.invalid/path/page.html", "WWW.EXAMPLE.INVALID/PATH", 1, true},
        {"http://www.example.invalid/path/page.html", "http://www.example.invalid", 2, false},
        {"http://www.example.invalid/", "HTTP://WWW.EXAMPLE.INVALID/", 2, true},
        {"http://www.example.invalid/", "http://other.invalid/", 1, false},
        {"http://www.example.invalid/", "http://www.example.invalid/", 0, false},
        {"http://www.example.invalid/", "http://www.example.invalid/", 7, false},
        {"http://www.example.invalid/", "", 0, true},
        {"", "", 1, true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(std::string(test.url) + " noRef " + std::to_string(test.noRef));
        EXPECT_EQ(goSkips(QString::fromUtf8(test.shown), QString::fromUtf8(test.url),
                          goTestFromCode(test.noRef)),
                  test.skips);
    }
}

TEST(AddressBox, FilingMovesAKnownAddressToTheTop)
{
    QStringList entries{QStringLiteral("http://a/"), QStringLiteral("http://b/")};
    fileAddress(entries, QStringLiteral("http://c/"));
    EXPECT_EQ(entries, QStringList({"http://c/", "http://a/", "http://b/"}));
    fileAddress(entries, QStringLiteral("HTTP://B/"));
    EXPECT_EQ(entries, QStringList({"http://b/", "http://c/", "http://a/"}));
}

TEST(AddressBox, ProgressTextIsATruncatedPercentOrTheLocation)
{
    EXPECT_EQ(progressText(1, 3, QStringLiteral("http://a/")), QStringLiteral("33%"));
    EXPECT_EQ(progressText(2, 3, QStringLiteral("http://a/")), QStringLiteral("66%"));
    EXPECT_EQ(progressText(100, 100, QString()), QStringLiteral("100%"));
    EXPECT_EQ(progressText(5, 0, QStringLiteral("http://a/")), QStringLiteral("http://a/"));
}

TEST(LinkLines, NameAddressAndPicture)
{
    const QList<LinkLine> links = readLinkLines({
        QStringLiteral("Home=http://www.example.invalid/"),
        QStringLiteral("Shop=http://shop.example.invalid/?a=1,3"),
        QStringLiteral("Leer=http://x.invalid/,"),
        QStringLiteral("Bild=http://y.invalid/,2abc"),
        QStringLiteral("ohne Gleichheitszeichen"),
        QStringLiteral("=http://nameless.invalid/"),
        QStringLiteral("Home=http://second.invalid/,4"),
    });
    const QList<LinkLine> expected = {
        {QStringLiteral("Home"), QStringLiteral("http://www.example.invalid/"), 0},
        {QStringLiteral("Shop"), QStringLiteral("http://shop.example.invalid/?a=1"), 3},
        {QStringLiteral("Leer"), QStringLiteral("http://x.invalid/"), 0},
        {QStringLiteral("Bild"), QStringLiteral("http://y.invalid/"), 2},
        // The first line with a name gives the value of every line with it.
        {QStringLiteral("Home"), QStringLiteral("http://www.example.invalid/"), 0},
    };
    ASSERT_EQ(links.size(), expected.size());
    for (int i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(links.at(i).name, expected.at(i).name);
        EXPECT_EQ(links.at(i).address, expected.at(i).address);
        EXPECT_EQ(links.at(i).picture, expected.at(i).picture);
    }
}
