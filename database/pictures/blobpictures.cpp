#include "database/pictures/blobpictures.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/blobs.h"
#include "database/dbmod/fieldvalues.h"

#include <QStringList>

QString LoadPictureFromBlob(DataSet *dataSet, const QString &field, Picture &picture)
{
    picture = Picture();
    const QString type = BlobFileType(dataSet, field);
    static const QStringList pictureTypes = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("wmf"),
                                             QStringLiteral("ico")};
    if (pictureTypes.contains(type))
        picture = Picture::fromData(FieldBySpec(dataSet, field)->asBytes());
    return type;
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
