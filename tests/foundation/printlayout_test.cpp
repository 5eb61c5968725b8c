#include "foundation/builddate.h"
#include "foundation/printlayout.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(u"Zeile %1"_s.arg(i));
    return lines;
}

const QDate day(2012, 12, 24);
const QTime noon(12, 5);

} // namespace

TEST(PrintLayout, PagesOfSeventyWithHeaders)
{
    const PrintLayout layout = LayoutPrintLines(numbered(150), u"Liste #d #t Seite #p"_s, 2, 5, day, noon);
    ASSERT_EQ(layout.sections.size(), 3);
    const int sizes[] = {74, 74, 14};
    for (int page = 0; page < 3; ++page) {
        const QStringList &section = layout.sections.at(page);
        ASSERT_EQ(section.size(), sizes[page]);
        EXPECT_EQ(section.at(0), QString());
        EXPECT_EQ(section.at(1), QString());
        EXPECT_EQ(section.at(2), u"  Liste 24.12.12 12:05 Seite %1"_s.arg(page + 1));
        EXPECT_EQ(section.at(3), u"  -----"_s);
        EXPECT_EQ(section.at(4), u"  Zeile %1"_s.arg(page * 70 + 1));
    }
    EXPECT_EQ(layout.sections.at(1).last(), u"  Zeile 140"_s);
}

TEST(PrintLayout, RuleWidthZeroIsOnePageWithEmptyRule)
{
    const PrintLayout layout = LayoutPrintLines(numbered(150), u"Kopf #p"_s, 3, 0, day, noon);
    ASSERT_EQ(layout.sections.size(), 1);
    const QStringList &section = layout.sections.first();
    EXPECT_EQ(section.size(), 154);
    EXPECT_EQ(section.at(2), u"   Kopf 1"_s);
    EXPECT_EQ(section.at(3), u"   "_s);
    EXPECT_EQ(section.count(u"   Kopf 1"_s), 1);
}

TEST(PrintLayout, WithoutHeaderNoPageHeadersNoFormFeeds)
{
    const PrintLayout layout = LayoutPrintLines(numbered(150), QString(), 0, 5, day, noon);
    ASSERT_EQ(layout.sections.size(), 1);
    EXPECT_EQ(layout.sections.first(), numbered(150));
}

TEST(PrintLayout, ExactlySeventyLinesIsOnePage)
{
    EXPECT_EQ(LayoutPrintLines(numbered(70), u"K"_s, 0, 1, day, noon).sections.size(), 1);
    EXPECT_EQ(LayoutPrintLines(numbered(71), u"K"_s, 0, 1, day, noon).sections.size(), 2);
    const PrintLayout empty = LayoutPrintLines({}, u"K"_s, 0, 1, day, noon);
    ASSERT_EQ(empty.sections.size(), 1);
    EXPECT_EQ(empty.sections.first(), (QStringList{QString(), QString(), u"K"_s, u"-"_s}));
}

TEST(BuildDate, IsTheBuildsTimeStamp)
{
    const QDateTime built = BuildDate();
    EXPECT_TRUE(built.isValid());
    EXPECT_EQ(built.timeSpec(), Qt::UTC);
    EXPECT_LE(built, QDateTime::currentDateTimeUtc());
#ifdef VELMORA_EXPECTED_EPOCH
    EXPECT_EQ(built.toSecsSinceEpoch(), qint64(VELMORA_EXPECTED_EPOCH));
#else
    EXPECT_GT(built, QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
#endif
}
