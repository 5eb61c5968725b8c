#include "database/dataset/memtable.h"
#include "database/pictures/blobpictures.h"
#include "database/dbmod/blobs.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace {

QByteArray imageBytes(const char *format)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class PictureTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.addFieldDef(QStringLiteral("Name"), FieldType::String, 20);
        table.addFieldDef(QStringLiteral("Picture"), FieldType::Blob);
        table.createDataSet();
    }

    void store(const QByteArray &bytes)
    {
        ASSERT_TRUE(StoreBlobContent(&table, QStringLiteral("Picture"), bytes));
        table.post();
    }

    MemTable table;
};

} // namespace

TEST_F(PictureTable, LoadsBitmapsAndJpegsButNotPng)
{
    struct Case { const char *format; const char *type; bool loaded; };
    const Case cases[] = {{"BMP", "bmp", true}, {"JPG", "jpg", true}, {"PNG", "png", false}};
    for (const Case &c : cases) {
        store(imageBytes(c.format));
        Picture picture = Picture::fromData(imageBytes("BMP"));
        EXPECT_EQ(LoadPictureFromBlob(&table, QStringLiteral("Picture"), picture), QString::fromLatin1(c.type));
        EXPECT_EQ(!picture.isEmpty(), c.loaded) << c.format;
        if (c.loaded) {
            EXPECT_EQ(picture.image().size(), QSize(3, 2)) << c.format;
        }
        EXPECT_EQ(LoadPictureHook()(&table, QStringLiteral("Picture"), picture), QString::fromLatin1(c.type));
    }
}

TEST_F(PictureTable, SavingAppendsOnAnEmptyTableAndAnEmptyPictureClears)
{
    const Picture bitmap = Picture::fromData(imageBytes("BMP"));
    ASSERT_FALSE(bitmap.isEmpty());
    EXPECT_TRUE(SavePictureToBlob(bitmap, &table, QStringLiteral("Picture")));
    EXPECT_EQ(table.state(), DataSet::State::Insert);
    table.post();
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.fieldByName(QStringLiteral("Picture"))->asBytes(), bitmap.data());

    EXPECT_TRUE(SavePictureToBlob(Picture(), &table, QStringLiteral("Picture")));
    table.post();
    EXPECT_TRUE(table.fieldByName(QStringLiteral("Picture"))->isNull());
    Picture loaded = bitmap;
    EXPECT_EQ(LoadPictureFromBlob(&table, QStringLiteral("Picture"), loaded), QString());
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_FALSE(SavePictureToBlob(bitmap, &table, QStringLiteral("Name")));
}
