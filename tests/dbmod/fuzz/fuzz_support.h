#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

// The fuzz targets of this folder read files: each input goes to one file of
// a folder that lives as long as the process.
inline QString fuzzFile(const char *name, const QByteArray &bytes = {})
{
    static QTemporaryDir folder;
    const QString fileName = folder.filePath(QString::fromLatin1(name));
    if (!bytes.isNull()) {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            abort();
    }
    return fileName;
}
