#pragma once

#include "formats/picture/picture.h"

#include <QString>

class DataSet;

// Pictures in blob fields. Apart from the rest of DBMod because pictures
// need the graphics library; headless programs do without them.

// Empties picture, then loads it from the content when that is a picture
// the program can show (bitmap, JPEG, PNG, GIF, TIFF, metafile, icon) and no
// document; returns the content's file type word either way.
QString LoadPictureFromBlob(DataSet *dataSet, const QString &field, Picture &picture);
// Stores the picture's own bytes, or clears the field for an empty picture;
// false when the record cannot be edited.
bool SavePictureToBlob(const Picture &picture, DataSet *dataSet, const QString &field);

// The picture loader screens use when they know only this hook; it holds
// LoadPictureFromBlob from program start.
using PictureLoader = QString (*)(DataSet *dataSet, const QString &field, Picture &picture);
PictureLoader &LoadPictureHook();
