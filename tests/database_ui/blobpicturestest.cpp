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

// What the picture page stored, the next "Bearbeiten..." shows again.
TEST_F(PictureTable, LoadsEveryPictureItCanShowAndNoDocument)
{
    // Qt writes no GIF: the smallest one there is, a transparent dot.
    const QByteArray gif = QByteArrayLiteral("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04"
                                             "\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;");
    const struct
    {
        const char *format;
        QByteArray bytes;
        QSize size;
    } cases[] = {{"BMP", imageBytes("BMP"), {3, 2}},  {"JPG", imageBytes("JPG"), {3, 2}},
                 {"PNG", imageBytes("PNG"), {3, 2}},  {"TIFF", imageBytes("TIFF"), {3, 2}},
                 {"GIF", gif, {1, 1}}};
    for (const auto &c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << "no writer for " << c.format;
        store(c.bytes);
        Picture picture = Picture::fromData(imageBytes("BMP"));
        LoadPictureHook()(&table, QStringLiteral("Picture"), picture);
        ASSERT_FALSE(picture.isEmpty()) << c.format;
        EXPECT_EQ(picture.image().size(), c.size) << c.format;
    }
    const QByteArray document = QByteArrayLiteral("%PDF-1.4\n") + imageBytes("PNG");
    store(document);
    Picture picture;
    EXPECT_EQ(LoadPictureFromBlob(&table, QStringLiteral("Picture"), picture), QStringLiteral("pdf"));
    EXPECT_TRUE(picture.isEmpty());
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
