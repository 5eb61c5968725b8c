#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

// For fuzz targets of readers that take a file by name: the application
// object Qt's file classes need, made once from LLVMFuzzerInitialize.
inline void StartFuzzApplication(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
}

// The input written to the file name in a folder of the run, the same file
// for every input; aborts when it cannot be written.
inline QString FuzzInputFile(const uint8_t *data, size_t size, const QString &name)
{
    static QTemporaryDir folder;
    const QString fileName = folder.filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        abort();
    return fileName;
}
