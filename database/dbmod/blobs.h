#pragma once

#include <QByteArray>
#include <QString>

class DataSet;

// Pictures in blob fields: database/pictures/blobpictures.h.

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

// Stores bytes as the content, entering edit state with "editadd" (which
// appends a record to an empty dataset); no bytes clear the field after
// "edit". False when the record cannot be edited.
bool StoreBlobContent(DataSet *dataSet, const QString &field, const QByteArray &bytes);
bool SaveBlobToFile(DataSet *dataSet, const QString &field, const QString &fileName);
// Loads the file as the content; an empty fileName clears the field.
bool LoadBlobFromFile(DataSet *dataSet, const QString &field, const QString &fileName);
