#include "foundation/savefile.h"

#include "foundation/error.h"
#include "foundation/systemtexts.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

using namespace Qt::StringLiterals;

void SaveFile(const QString &fileName, const QByteArray &data)
{
    const QFileInfo info(fileName);
    if (!QDir().mkpath(info.absolutePath()))
        throw VelmoraError(u"Ordner %1 kann nicht angelegt werden."_s.arg(info.absolutePath()));
    QSaveFile file(fileName);
    // Without this, a file that cannot be renamed over would be written in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw VelmoraError(u"Datei %1 kann nicht gesichert werden: %2"_s.arg(fileName, SystemTextInGerman(file.errorString())));
    // The data reaches the disk before the rename makes it the file.
    if (file.write(data) != data.size() || !file.flush() || ::fsync(file.handle()) != 0
        || !file.commit())
        throw VelmoraError(u"Datei %1 kann nicht gesichert werden: %2"_s.arg(fileName, SystemTextInGerman(file.errorString())));
}
