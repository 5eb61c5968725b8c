#include "launcher/catbt.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// Two categories: "Büro" open with two buttons, "Internet" closed with one.
class CatBtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.resize(159, 400);
        office = bar.addCategory(QStringLiteral("Büro"), true);
        bar.addButton(office, QStringLiteral("Adressen"), QStringLiteral("acAddr"));
        bar.addButton(office, QStringLiteral("Artikel"), QStringLiteral("acArticle"));
        web = bar.addCategory(QStringLiteral("Internet"), false);
        bar.addButton(web, QStringLiteral("Homepage"), QStringLiteral("acWeb1"));
        bar.show();
        bar.setFocus();
    }

    // Viewport position of the n-th visible row (headers count as rows).
    QPoint rowCentre(int row) const
    {
        const int header = QFontMetrics(boldFont()).height() + 10;
        const int button = QFontMetrics(boldFont()).height() + 14;
        // Rows of the open first category: header, two buttons; then the second header.
        const int tops[] = {3, 3 + header + 1, 3 + header + 1 + button + 1,
                            3 + header + 1 + 2 * (button + 1) + 3};
        const int heights[] = {header, button, button, header};
        return QPoint(40, tops[row] + heights[row] / 2);
    }

    QFont boldFont() const
    {
        QFont font = bar.font();
        font.setBold(true);
        return font;
    }

    CatBt bar;
    int office = -1;
    int web = -1;
};

TEST_F(CatBtTest, KeyboardWalksVisibleRowsAndEnterClicks)
{
    QSignalSpy clicked(&bar, &CatBt::buttonClicked);
    bar.setCurrent(office, -1);

    QTest::keyClick(&bar, Qt::Key_Down);
    QTest::keyClick(&bar, Qt::Key_Down);
    EXPECT_EQ(bar.currentCategory(), office);
    EXPECT_EQ(bar.currentButton(), 1);
    QTest::keyClick(&bar, Qt::Key_Return);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), office);
    EXPECT_EQ(clicked.at(0).at(1).toInt(), 1);

    // The closed category's button is skipped: Down stops on its header.
    QTest::keyClick(&bar, Qt::Key_Down);
    QTest::keyClick(&bar, Qt::Key_Down);
    EXPECT_EQ(bar.currentCategory(), web);
    EXPECT_EQ(bar.currentButton(), -1);

    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_TRUE(bar.category(web).expanded);
    QTest::keyClick(&bar, Qt::Key_Down);
    QTest::keyClick(&bar, Qt::Key_Enter);
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), web);
    EXPECT_EQ(bar.category(web).buttons.at(0).hint, QStringLiteral("acWeb1"));

    QTest::keyClick(&bar, Qt::Key_Home);
    EXPECT_EQ(bar.currentCategory(), office);
    EXPECT_EQ(bar.currentButton(), -1);
    QTest::keyClick(&bar, Qt::Key_End);
    EXPECT_EQ(bar.currentCategory(), web);
    EXPECT_EQ(bar.currentButton(), 0);
}

TEST_F(CatBtTest, CollapsingHandsTheCurrentRowToTheHeader)
{
    bar.setCurrent(office, 1);
    QTest::keyClick(&bar, Qt::Key_Left);
    EXPECT_FALSE(bar.category(office).expanded);
    EXPECT_EQ(bar.currentCategory(), office);
    EXPECT_EQ(bar.currentButton(), -1);

    // Space on a header toggles it.
    QTest::keyClick(&bar, Qt::Key_Space);
    EXPECT_TRUE(bar.category(office).expanded);
}

TEST_F(CatBtTest, MouseTogglesHeadersAndClicksButtons)
{
    QSignalSpy clicked(&bar, &CatBt::buttonClicked);
    QTest::mouseClick(bar.viewport(), Qt::LeftButton, {}, rowCentre(2));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(1).toInt(), 1);

    QTest::mouseClick(bar.viewport(), Qt::LeftButton, {}, rowCentre(3));
    EXPECT_TRUE(bar.category(web).expanded);
    QTest::mouseClick(bar.viewport(), Qt::LeftButton, {}, rowCentre(0));
    EXPECT_FALSE(bar.category(office).expanded);
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(CatBtTest, SelectedButtonIsDrawnInTheSelectedColour)
{
    bar.click(office, 0);
    // Walking on with the keyboard or opening a category keeps the selection.
    bar.setCurrent(web, -1);
    QTest::keyClick(&bar, Qt::Key_Space);
    EXPECT_EQ(bar.selectedCategory(), office);
    EXPECT_EQ(bar.selectedButton(), 0);
    bar.clearFocus();
    const QImage image = bar.viewport()->grab().toImage();
    // Near the top edge of a button the gradient still shows its base colour.
    const QPoint selected = rowCentre(1) - QPoint(0, QFontMetrics(boldFont()).height() / 2 + 5);
    const QPoint regular = rowCentre(2) - QPoint(0, QFontMetrics(boldFont()).height() / 2 + 5);
    EXPECT_NEAR(QColor(image.pixel(selected)).red(), 230, 4);
    EXPECT_NEAR(QColor(image.pixel(regular)).red(), 255, 4);
}

TEST_F(CatBtTest, AHeaderAfterACollapsedOneKeepsItsColours)
{
    bar.setExpanded(office, false);
    bar.click(office, 0);
    bar.clearFocus();
    const QImage image = bar.viewport()->grab().toImage();
    const int header = QFontMetrics(boldFont()).height() + 10;
    // The second header follows the first directly; its right end carries no text.
    const QPoint inside(bar.viewport()->width() - 12, 3 + header + 1 + header / 2);
    const QColor window = bar.palette().window().color();
    EXPECT_NEAR(QColor(image.pixel(inside)).lightness(), window.lightness(), 40)
        << qPrintable(QColor(image.pixel(inside)).name());
}

TEST_F(CatBtTest, ClearRemovesEverything)
{
    bar.click(office, 0);
    bar.clear();
    EXPECT_EQ(bar.categoryCount(), 0);
    EXPECT_EQ(bar.currentCategory(), -1);
    EXPECT_EQ(bar.selectedCategory(), -1);
    QSignalSpy clicked(&bar, &CatBt::buttonClicked);
    QTest::keyClick(&bar, Qt::Key_Return);
    bar.click(0, 0);
    EXPECT_TRUE(clicked.isEmpty());
}

} // namespace
