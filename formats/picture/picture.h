#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A picture as the suite stores it: the bytes of one format ("bmp", "jpg",
// "png", "gif", "ico", "tif", "wmf", "emf", ...) and the image they show.
// Windows metafiles are recognised and kept byte for byte, but Qt cannot
// draw them: their image is null and converting them raises VelmoraError.
class Picture
{
public:
    Picture() = default;

    // Recognises the format from the bytes; unreadable data gives an empty picture.
    static Picture fromData(const QByteArray &data);
    // Raises VelmoraError when the file cannot be read.
    static Picture fromFile(const QString &fileName);
    // format is "bmp", "png" or "jpg"; quality applies to "jpg".
    static Picture fromImage(const QImage &image, const QString &format, int quality = 100);

    bool isEmpty() const { return m_data.isEmpty(); }
    QString format() const { return m_format; }
    bool isBitmap() const { return m_format == QLatin1String("bmp"); }
    bool isPng() const { return m_format == QLatin1String("png"); }
    bool isJpeg() const { return m_format == QLatin1String("jpg"); }
    bool isMetafile() const;
    const QByteArray &data() const { return m_data; }
    // Null for metafiles and empty pictures.
    const QImage &image() const { return m_image; }
    QSize size() const { return m_size; }

    // Writes the picture's own bytes; raises VelmoraError on failure.
    void save(const QString &fileName) const;

private:
    QByteArray m_data;
    QString m_format;
    QImage m_image;
    QSize m_size;
};

// Saves picture in the format its file name's extension asks for: ".bmp",
// ".jpg"/".jpeg" and ".png" convert when the picture is of another format
// (".jpeg" is written as ".jpg"); any other name gets the picture's own bytes.
bool SavePicture(Picture &picture, const QString &fileName);
// The converters save under fileName with the extension ".bmp", ".png" or
// ".jpg"; with an empty fileName they replace picture by the converted one.
// An empty picture becomes a white 200 x 40 bitmap; SaveAsPng and SaveAsJpeg
// give false for it. A quality outside 1 to 100 is 100.
bool SaveAsBitmap(Picture &picture, const QString &fileName);
bool SaveAsPng(Picture &picture, const QString &fileName);
bool SaveAsJpeg(Picture &picture, const QString &fileName, int quality);
