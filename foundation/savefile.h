#pragma once

#include <QByteArray>
#include <QString>

// Replaces fileName with data atomically, as AtomicFile writes it: a crash
// or a full disk leaves either the old or the new file, never a truncated
// one. Raises VelmoraError on failure.
void SaveFile(const QString &fileName, const QByteArray &data);
