#include "database/dbmod/blobs.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/fieldvalues.h"
#include "foundation/error.h"
#include "foundation/filetypes.h"
#include "foundation/savefile.h"
#include "foundation/texts.h"

#include <QFile>

static Field *blobField(DataSet *dataSet, const QString &field)
{
    Field *found = FieldBySpec(dataSet, field);
    if (!found || !(isBinaryType(found->type()) || isMemoType(found->type())))
        return nullptr;
    return found;
}

static QByteArray content(DataSet *dataSet, const QString &field)
{
    const Field *found = blobField(dataSet, field);
    return found && !found->isNull() ? found->asBytes() : QByteArray();
}

int BlobSize(DataSet *dataSet, const QString &field)
{
    return static_cast<int>(content(dataSet, field).size());
}

QString BlobFileType(DataSet *dataSet, const QString &field)
{
    const QByteArray bytes = content(dataSet, field);
    return bytes.isEmpty() ? QString() : SniffFileType(bytes.left(12));
}

QString BlobToHex(DataSet *dataSet, const QString &field)
{
    return BinToHexText(content(dataSet, field));
}

bool HexToBlob(const QString &text, DataSet *dataSet, const QString &field)
{
    Field *found = blobField(dataSet, field);
    if (!found)
        return false;
    try {
        found->setValue(HexTextToBin(text));
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

bool StoreBlobContent(DataSet *dataSet, const QString &field, const QByteArray &bytes)
{
    Field *found = blobField(dataSet, field);
    if (!found)
        return false;
    if (!DBCmd(dataSet, bytes.isEmpty() ? QStringLiteral("edit") : QStringLiteral("editadd"), DBErrSilent))
        return false;
    try {
        if (bytes.isEmpty())
            found->clear();
        else
            found->setValue(bytes);
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

bool SaveBlobToFile(DataSet *dataSet, const QString &field, const QString &fileName)
{
    const Field *found = blobField(dataSet, field);
    if (!found || found->isNull() || fileName.isEmpty())
        return false;
    try {
        SaveFile(fileName, found->asBytes());
        return true;
    } catch (const VelmoraError &) {
        return false;
    }
}

bool LoadBlobFromFile(DataSet *dataSet, const QString &field, const QString &fileName)
{
    if (fileName.isEmpty())
        return StoreBlobContent(dataSet, field, QByteArray());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return StoreBlobContent(dataSet, field, file.readAll());
}
