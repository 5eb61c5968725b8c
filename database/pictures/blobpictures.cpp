#include "database/pictures/blobpictures.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/blobs.h"
#include "database/dbmod/fieldvalues.h"

#include <QStringList>

QString LoadPictureFromBlob(DataSet *dataSet, const QString &field, Picture &picture)
{
    picture = Picture();
    const QString type = BlobFileType(dataSet, field);
    // Every picture the picture page can show and store (PNG, GIF, TIFF too)
    // comes back to it; documents and tables never go through a picture reader.
    static const QStringList documentTypes = {QStringLiteral("pdf"),  QStringLiteral("exe"), QStringLiteral("rtf"),
                                              QStringLiteral("abs"),  QStringLiteral("tdbd"), QStringLiteral("cds"),
                                              QStringLiteral("mdb"),  QStringLiteral("doc")};
    if (!documentTypes.contains(type) && BlobSize(dataSet, field) > 0)
        picture = Picture::fromData(FieldBySpec(dataSet, field)->asBytes());
    return type.isEmpty() && !picture.isEmpty() ? picture.format() : type;
}

bool SavePictureToBlob(const Picture &picture, DataSet *dataSet, const QString &field)
{
    return StoreBlobContent(dataSet, field, picture.data());
}

PictureLoader &LoadPictureHook()
{
    static PictureLoader loader = &LoadPictureFromBlob;
    return loader;
}
