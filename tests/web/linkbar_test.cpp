#include "web/linkbar.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QToolButton>

namespace {

QStringList namesOf(const LinkBar &bar)
{
    QStringList names;
    for (const QToolButton *button : bar.buttons())
        names.append(button->objectName() + u':' + button->text());
    return names;
}

} // namespace

TEST(LinkBar, ListShowsInItsOrderAndIsNumberedLastToFirst)
{
    LinkBar bar;
    bar.AddLinkList({QStringLiteral("Home=http://www.example.invalid/"),
                     QStringLiteral("Support=http://www.example.invalid/support"),
                     QStringLiteral("Shop=http://shop.example.invalid/,3")},
                    true);
    EXPECT_EQ(namesOf(bar),
              QStringList({"btLink_3:Home", "btLink_2:Support", "btLink_1:Shop"}));
    EXPECT_EQ(bar.buttons().at(2)->toolTip(), QStringLiteral("http://shop.example.invalid/"));
    EXPECT_FALSE(bar.buttons().at(2)->icon().isNull());
}

TEST(LinkBar, NumberingContinuesAfterEverythingIsRemoved)
{
    LinkBar bar;
    bar.AddLinkList({QStringLiteral("A=http://a.invalid/"), QStringLiteral("B=http://b.invalid/")},
                    false);
    bar.DelLink(QStringLiteral("*"));
    EXPECT_TRUE(bar.buttons().isEmpty());
    for (const QToolButton *button : bar.findChildren<QToolButton *>())
        EXPECT_FALSE(button->objectName().startsWith(u"btLink_")) << button->objectName().toStdString();

    bar.AddLink(QStringLiteral("C"), QStringLiteral("http://c.invalid/"), 0);
    EXPECT_EQ(namesOf(bar), QStringList({"btLink_3:C"}));
    EXPECT_EQ(bar.linkCount(), 3);
}

TEST(LinkBar, DelLinkByCaptionMatchesExactlyAndRemovesEvery)
{
    LinkBar bar;
    bar.AddLinkList({QStringLiteral("News=http://n1.invalid/"), QStringLiteral("news=http://n2.invalid/"),
                     QStringLiteral("Wetter=http://w.invalid/"), QStringLiteral("News=http://n3.invalid/")},
                    false);
    bar.DelLink(QStringLiteral("News"));
    EXPECT_EQ(namesOf(bar), QStringList({"btLink_3:news", "btLink_2:Wetter"}));
}

TEST(LinkBar, AddingWithoutRemovalPutsTheNewListFirst)
{
    LinkBar bar;
    bar.AddLinkList({QStringLiteral("Alt=http://old.invalid/")}, false);
    bar.AddLinkList({QStringLiteral("Neu1=http://n1.invalid/"), QStringLiteral("Neu2=http://n2.invalid/")},
                    false);
    EXPECT_EQ(namesOf(bar), QStringList({"btLink_3:Neu1", "btLink_2:Neu2", "btLink_1:Alt"}));
    bar.AddLinkList({QStringLiteral("Nur=http://only.invalid/")}, true);
    EXPECT_EQ(namesOf(bar), QStringList({"btLink_4:Nur"}));
}

TEST(LinkBar, PictureIndexOutsideTheListShowsNoPicture)
{
    LinkBar bar;
    EXPECT_TRUE(bar.AddLink(QStringLiteral("X"), QStringLiteral("http://x.invalid/"), 99)->icon().isNull());
    EXPECT_TRUE(bar.AddLink(QStringLiteral("Y"), QStringLiteral("http://y.invalid/"), -1)->icon().isNull());
    EXPECT_FALSE(bar.AddLink(QStringLiteral("Z"), QStringLiteral("http://z.invalid/"), 0)->icon().isNull());
}

TEST(LinkBar, ClickReportsTheButtonsAddress)
{
    LinkBar bar;
    QToolButton *button = bar.AddLink(QStringLiteral("Home"), QStringLiteral("http://h.invalid/"), 0);
    QSignalSpy clicked(&bar, &LinkBar::linkClicked);
    button->click();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("http://h.invalid/"));
}
