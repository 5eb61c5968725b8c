#pragma once

#include <QByteArray>
#include <QString>

class DataSet;

// A picture as a graphic's own stream: the bytes of a bitmap, JPEG,
// metafile or icon and the type word of its kind. Screens turn it into
// something they can show; the database core needs no graphics library.
struct Picture
{
    QString type;      // "bmp", "jpg", "wmf", "ico"; empty when empty
    QByteArray data;

    bool isEmpty() const { return data.isEmpty(); }
    void clear() { type.clear(); data.clear(); }
};

// Blob fields are the binary types and the memo types. Every routine does
// nothing and gives an empty or false result for a null field or a field
// that is not a blob field. Fields are named as for FieldBySpec.
int BlobSize(DataSet *dataSet, const QString &field);
// The file type word of the content by its first 12 bytes ("bmp", "png", "pdf", ...).
QString BlobFileType(DataSet *dataSet, const QString &field);
// Two upper-case hexadecimal digits per byte, no prefix.
QString BlobToHex(DataSet *dataSet, const QString &field);
// Stores the bytes of hexadecimal text (an optional "0x" is skipped); the
// dataset must already be editing. False when it could not store them.
bool HexToBlob(const QString &text, DataSet *dataSet, const QString &field);

// Loads the picture from the content when it is a bitmap, JPEG, metafile or
// icon; returns the content's type word either way.
QString LoadPictureFromBlob(DataSet *dataSet, const QString &field, Picture &picture);
// Stores the picture, or clears the field for an empty picture; false when
// the record cannot be edited.
bool SavePictureToBlob(const Picture &picture, DataSet *dataSet, const QString &field);
bool SaveBlobToFile(DataSet *dataSet, const QString &field, const QString &fileName);
// Loads the file as the content; an empty fileName clears the field.
bool LoadBlobFromFile(DataSet *dataSet, const QString &field, const QString &fileName);

// The picture loader screens use when they know only this hook; it holds
// LoadPictureFromBlob from program start.
using PictureLoader = QString (*)(DataSet *dataSet, const QString &field, Picture &picture);
PictureLoader &LoadPictureHook();
