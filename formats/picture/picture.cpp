#include "formats/picture/picture.h"

#include "foundation/error.h"
#include "foundation/filetypes.h"
#include "foundation/folders.h"
#include "foundation/savefile.h"
#include "foundation/systemtexts.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

qint16 int16At(const QByteArray &data, int offset)
{
    return qFromLittleEndian<qint16>(data.constData() + offset);
}

qint32 int32At(const QByteArray &data, int offset)
{
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

bool isEnhancedMetafile(const QByteArray &data)
{
    return data.size() >= 44 && int32At(data, 0) == 1 && data.mid(40, 4) == " EMF";
}

bool isStandardMetafile(const QByteArray &data)
{
    // A metafile without the placeable header: type 1 or 2, header size 9 words.
    return data.size() >= 18 && (data.startsWith(QByteArray("\x01\x00\x09\x00", 4))
                                 || data.startsWith(QByteArray("\x02\x00\x09\x00", 4)));
}

QSize metafileSize(const QByteArray &data, const QString &format)
{
    if (format == "wmf"_L1 && data.size() >= 22 && SniffFileType(data) == "wmf"_L1) {
        // Placeable header: bounding box in units of 1/inch of an inch.
        const int width = int16At(data, 10) - int16At(data, 6);
        const int height = int16At(data, 12) - int16At(data, 8);
        const int inch = quint16(int16At(data, 14));
        if (inch > 0)
            return QSize(width * 96 / inch, height * 96 / inch);
    }
    if (format == "emf"_L1) {
        // The bounds rectangle in device pixels.
        return QSize(int32At(data, 16) - int32At(data, 8) + 1, int32At(data, 20) - int32At(data, 12) + 1);
    }
    return {};
}

QString formatOf(const QByteArray &data)
{
    if (isEnhancedMetafile(data))
        return u"emf"_s;
    if (isStandardMetafile(data))
        return u"wmf"_s;
    const QString sniffed = SniffFileType(data);
    if (!sniffed.isEmpty())
        return sniffed;
    QBuffer buffer;
    buffer.setData(data);
    QString format = QString::fromLatin1(QImageReader::imageFormat(&buffer)).toLower();
    if (format == "jpeg"_L1)
        format = u"jpg"_s;
    if (format == "tiff"_L1)
        format = u"tif"_s;
    return format;
}

QByteArray encode(const QImage &image, const QString &format, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == "jpg"_L1 ? QByteArray("jpeg") : format.toLatin1());
    writer.setQuality(quality);
    if (!writer.write(image))
        throw VelmoraError(u"Das Bild kann nicht als %1 gespeichert werden: %2"_s.arg(format, writer.errorString()));
    return data;
}

void requireDrawable(const Picture &picture)
{
    if (picture.isMetafile())
        throw VelmoraError(u"Windows-Metadateien (%1) können nicht umgewandelt werden."_s.arg(picture.format()));
    if (!picture.isEmpty() && picture.image().isNull())
        throw VelmoraError(u"Das Bildformat %1 kann nicht gelesen werden."_s.arg(picture.format()));
}

// Saves with fileName, or replaces picture without one.
bool deliver(Picture &picture, const Picture &converted, const QString &fileName,
             const QString &extension)
{
    if (fileName.isEmpty())
        picture = converted;
    else
        converted.save(ChangeFileExt(fileName, extension));
    return true;
}

} // namespace

Picture Picture::fromData(const QByteArray &data)
{
    Picture picture;
    if (data.isEmpty())
        return picture;
    picture.m_data = data;
    picture.m_format = formatOf(data);
    if (picture.isMetafile()) {
        picture.m_size = metafileSize(data, picture.m_format);
        return picture;
    }
    picture.m_image = QImage::fromData(data);
    if (picture.m_image.isNull())
        return Picture();
    picture.m_size = picture.m_image.size();
    return picture;
}

Picture Picture::fromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw VelmoraError(u"Datei %1 kann nicht geladen werden: %2"_s.arg(fileName, SystemTextInGerman(file.errorString())));
    return fromData(file.readAll());
}

Picture Picture::fromImage(const QImage &image, const QString &format, int quality)
{
    Picture picture;
    if (image.isNull())
        return picture;
    picture.m_format = format;
    picture.m_data = encode(image, format, quality);
    picture.m_image = QImage::fromData(picture.m_data);
    picture.m_size = image.size();
    return picture;
}

bool Picture::isMetafile() const
{
    return m_format == "wmf"_L1 || m_format == "emf"_L1;
}

void Picture::save(const QString &fileName) const
{
    SaveFile(fileName, m_data);
}

bool SavePicture(Picture &picture, const QString &fileName)
{
    const int dot = fileName.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : fileName.mid(dot).toLower();
    if (extension == ".bmp"_L1 && !picture.isBitmap())
        return SaveAsBitmap(picture, fileName);
    if ((extension == ".jpg"_L1 || extension == ".jpeg"_L1) && !picture.isJpeg())
        return SaveAsJpeg(picture, fileName, 100);
    if (extension == ".png"_L1 && !picture.isPng())
        return SaveAsPng(picture, fileName);
    // An empty picture has no format to save in: the file is left alone.
    if (!picture.isEmpty())
        picture.save(fileName);
    return true;
}

bool SaveAsBitmap(Picture &picture, const QString &fileName)
{
    if (picture.isBitmap()) {
        if (fileName.isEmpty())
            return true;
        try {
            picture.save(ChangeFileExt(fileName, u".bmp"_s));
        } catch (const VelmoraError &) {
            return false;
        }
        return true;
    }
    requireDrawable(picture);
    const QSize size = picture.isEmpty() ? QSize(200, 40) : picture.size();
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    if (!picture.isEmpty()) {
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, picture.image());
    }
    return deliver(picture, Picture::fromImage(bitmap, u"bmp"_s), fileName, u".bmp"_s);
}

bool SaveAsPng(Picture &picture, const QString &fileName)
{
    if (picture.isEmpty())
        return false;
    if (!picture.isBitmap() && !picture.isPng())
        SaveAsBitmap(picture, QString());
    return deliver(picture, Picture::fromImage(picture.image(), u"png"_s), fileName, u".png"_s);
}

bool SaveAsJpeg(Picture &picture, const QString &fileName, int quality)
{
    if (picture.isEmpty())
        return false;
    if (quality < 1 || quality > 100)
        quality = 100;
    if (picture.isJpeg() && quality == 100)
        return deliver(picture, picture, fileName, u".jpg"_s);
    if (!picture.isBitmap())
        SaveAsBitmap(picture, QString());
    return deliver(picture, Picture::fromImage(picture.image(), u"jpg"_s, quality), fileName, u".jpg"_s);
}
