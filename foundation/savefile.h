#pragma once

#include <QByteArray>
#include <QString>

// Replaces fileName with data atomically: the bytes go to a temporary file
// beside it, are flushed to disk and then renamed over the old file, so a
// crash or a full disk leaves either the old or the new file, never a
// truncated one. Missing folders are created. Raises VelmoraError on failure.
void SaveFile(const QString &fileName, const QByteArray &data);
