#include "foundation/error.h"
#include "formats/picture/picture.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QImage sample()
{
    QImage image(32, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            image.setPixelColor(x, y, QColor(200, 30, 40));
    return image;
}

QByteArray readFormat(const QString &fileName)
{
    return QImageReader::imageFormat(fileName);
}

// A placeable metafile header with a 2 x 1 inch bounding box and no records.
QByteArray placeableMetafile()
{
    QByteArray data("\xD7\xCD\xC6\x9A\x00\x00", 6);
    const qint16 words[] = {0, 0, 1440, 720, 720, 0, 0, 0};
    data.append(reinterpret_cast<const char *>(words), sizeof words);
    data.append(QByteArray("\x01\x00\x09\x00\x00\x03", 6));
    return data;
}

class Pictures : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(Pictures, SavePictureByExtension)
{
    struct Case { QString source; QString target; QString written; QByteArray format; };
    const Case cases[] = {
        {u"bmp"_s, u"a.jpeg"_s, u"a.jpg"_s, "jpeg"},
        {u"bmp"_s, u"b.JPG"_s, u"b.jpg"_s, "jpeg"},
        {u"bmp"_s, u"c.png"_s, u"c.png"_s, "png"},
        {u"png"_s, u"d.gif"_s, u"d.gif"_s, "png"},
        {u"png"_s, u"e.bmp"_s, u"e.bmp"_s, "bmp"},
        {u"bmp"_s, u"f.bmp"_s, u"f.bmp"_s, "bmp"},
        {u"jpg"_s, u"g.jpeg"_s, u"g.jpeg"_s, "jpeg"},
        {u"png"_s, u"h.PNG"_s, u"h.PNG"_s, "png"},
    };
    for (const Case &c : cases) {
        Picture picture = Picture::fromImage(sample(), c.source);
        EXPECT_TRUE(SavePicture(picture, path(c.target))) << c.target.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path(c.written))) << c.written.toStdString();
        EXPECT_EQ(readFormat(path(c.written)), c.format) << c.written.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path(u"a.jpeg"_s)));
}

TEST_F(Pictures, OwnFormatKeepsBytes)
{
    const Picture png = Picture::fromImage(sample(), u"png"_s);
    Picture copy = Picture::fromData(png.data());
    EXPECT_EQ(copy.format(), u"png"_s);
    SavePicture(copy, path(u"x.gif"_s));
    QFile file(path(u"x.gif"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png.data());
}

TEST_F(Pictures, EmptyPictures)
{
    Picture empty;
    EXPECT_FALSE(SaveAsPng(empty, path(u"e.png"_s)));
    EXPECT_FALSE(SaveAsJpeg(empty, path(u"e.jpg"_s), 80));
    {
        QFile existing(path(u"e.gif"_s));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("GIF89a");
    }
    EXPECT_TRUE(SavePicture(empty, path(u"e.gif"_s)));
    EXPECT_EQ(QFileInfo(path(u"e.gif"_s)).size(), 6);
    EXPECT_TRUE(SavePicture(empty, path(u"new.gif"_s)));
    EXPECT_FALSE(QFileInfo::exists(path(u"new.gif"_s)));
    EXPECT_TRUE(SaveAsBitmap(empty, QString()));
    EXPECT_TRUE(empty.isBitmap());
    EXPECT_EQ(empty.image().size(), QSize(200, 40));
    EXPECT_EQ(empty.image().pixelColor(100, 20), QColor(Qt::white));
}

TEST_F(Pictures, BitmapConversionFillsWhite)
{
    Picture picture = Picture::fromImage(sample(), u"png"_s);
    EXPECT_TRUE(SaveAsBitmap(picture, path(u"w.tmp"_s)));
    const QImage bitmap(path(u"w.bmp"_s));
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), QSize(32, 16));
    EXPECT_EQ(bitmap.pixelColor(24, 8), QColor(Qt::white));
    EXPECT_EQ(bitmap.pixelColor(4, 8), QColor(200, 30, 40));
    // In place: the picture becomes the bitmap.
    EXPECT_TRUE(SaveAsBitmap(picture, QString()));
    EXPECT_TRUE(picture.isBitmap());
    EXPECT_TRUE(picture.data().startsWith("BM"));
}

TEST_F(Pictures, JpegQuality)
{
    QImage noisy(200, 200, QImage::Format_RGB32);
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 200; ++y)
            noisy.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x + y * 3) % 256));
    Picture high = Picture::fromImage(noisy, u"bmp"_s);
    Picture low = high;
    Picture outOfRange = high;
    EXPECT_TRUE(SaveAsJpeg(high, path(u"high"_s), 100));
    EXPECT_TRUE(SaveAsJpeg(low, path(u"low"_s), 10));
    EXPECT_TRUE(SaveAsJpeg(outOfRange, path(u"range"_s), 0));
    EXPECT_EQ(readFormat(path(u"low.jpg"_s)), QByteArray("jpeg"));
    EXPECT_LT(QFileInfo(path(u"low.jpg"_s)).size(), QFileInfo(path(u"high.jpg"_s)).size() / 2);
    EXPECT_EQ(QFileInfo(path(u"range.jpg"_s)).size(), QFileInfo(path(u"high.jpg"_s)).size());

    // A JPEG at quality 100 keeps its bytes.
    Picture jpeg = Picture::fromFile(path(u"low.jpg"_s));
    const QByteArray before = jpeg.data();
    EXPECT_TRUE(SaveAsJpeg(jpeg, QString(), 100));
    EXPECT_EQ(jpeg.data(), before);
}

TEST_F(Pictures, MetafilesAreKeptButNotConverted)
{
    const QByteArray wmf = placeableMetafile();
    Picture picture = Picture::fromData(wmf);
    EXPECT_EQ(picture.format(), u"wmf"_s);
    EXPECT_TRUE(picture.isMetafile());
    EXPECT_EQ(picture.size(), QSize(192, 96));
    EXPECT_TRUE(SavePicture(picture, path(u"m.wmf"_s)));
    QFile file(path(u"m.wmf"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), wmf);
    EXPECT_THROW(SavePicture(picture, path(u"m.png"_s)), VelmoraError);
    EXPECT_EQ(picture.data(), wmf);
}
