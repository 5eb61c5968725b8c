#include "foundation/error.h"
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "foundation/widgets/formplacement.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

class Placement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetDataFolder(m_dir.path() + u'/');
        form.setObjectName(u"TestForm"_s);
        form.setGeometry(200, 150, 320, 240);
        screen = QGuiApplication::primaryScreen()->geometry().size();
    }

    void store(const QString &top, const QString &left, const QString &height, const QString &width)
    {
        WriteIniValue(QString(), u"TestForm.top"_s, top);
        WriteIniValue(QString(), u"TestForm.left"_s, left);
        WriteIniValue(QString(), u"TestForm.Height"_s, height);
        WriteIniValue(QString(), u"TestForm.Width"_s, width);
    }

    QTemporaryDir m_dir;
    QWidget form;
    QSize screen;
};

} // namespace

TEST_F(Placement, SaveThenRestore)
{
    FormPlacement(&form, true, true);
    EXPECT_EQ(ReadIniValue(QString(), u"testform.TOP"_s), QString::number(form.pos().y()));
    EXPECT_EQ(ReadIniValue(QString(), u"TestForm.Width"_s), u"320"_s);

    QWidget other;
    other.setObjectName(u"TestForm"_s);
    other.setGeometry(10, 10, 50, 50);
    FormPlacement(&other, false, true);
    EXPECT_EQ(other.pos(), form.pos());
    EXPECT_EQ(other.size(), QSize(320, 240));
}

TEST_F(Placement, WithoutSizeOnlyPosition)
{
    FormPlacement(&form, true, false);
    EXPECT_EQ(ReadIniValue(QString(), u"TestForm.Width"_s, u"keiner"_s), u"keiner"_s);
}

TEST_F(Placement, RestoreRanges)
{
    struct Case { QString top; QString left; QString height; QString width; QPoint pos; QSize size; };
    const QString lowTop = QString::number(screen.height() - 101);
    const QString highTop = QString::number(screen.height() - 100);
    const QString lowLeft = QString::number(screen.width() - 101);
    const QString highLeft = QString::number(screen.width() - 100);
    const Case cases[] = {
        {u"-9"_s, u"-9"_s, u"11"_s, u"11"_s, QPoint(-9, -9), QSize(11, 11)},
        {u"-10"_s, u"-10"_s, u"10"_s, u"10"_s, QPoint(200, 150), QSize(320, 240)},
        {lowTop, lowLeft, u"400"_s, u"500"_s, QPoint(screen.width() - 101, screen.height() - 101), QSize(500, 400)},
        {highTop, highLeft, u"-5"_s, u"0"_s, QPoint(200, 150), QSize(320, 240)},
        {u" 30 "_s, u"40"_s, u"300"_s, u"9"_s, QPoint(40, 30), QSize(320, 300)},
    };
    for (const Case &c : cases) {
        form.setGeometry(200, 150, 320, 240);
        store(c.top, c.left, c.height, c.width);
        FormPlacement(&form, false, true);
        EXPECT_EQ(form.pos(), c.pos) << c.top.toStdString() << "," << c.left.toStdString();
        EXPECT_EQ(form.size(), c.size) << c.height.toStdString() << "," << c.width.toStdString();
    }
}

TEST_F(Placement, MissingFileRestoresNothing)
{
    FormPlacement(&form, false, true);
    EXPECT_EQ(form.pos(), QPoint(200, 150));
    EXPECT_EQ(form.size(), QSize(320, 240));
}

TEST_F(Placement, NotANumberRaises)
{
    store(u"oben"_s, u"1"_s, u"100"_s, u"100"_s);
    EXPECT_THROW(FormPlacement(&form, false, true), VelmoraError);
}

TEST_F(Placement, DockedFormIsLeftAlone)
{
    QWidget host;
    QWidget *docked = new QWidget(&host);
    docked->setObjectName(u"TestForm"_s);
    docked->setGeometry(5, 6, 70, 80);
    store(u"20"_s, u"20"_s, u"100"_s, u"100"_s);
    FormPlacement(docked, false, true);
    EXPECT_EQ(docked->geometry(), QRect(5, 6, 70, 80));
    FormPlacement(docked, true, true);
    EXPECT_EQ(ReadIniValue(QString(), u"TestForm.top"_s), u"20"_s);
}
