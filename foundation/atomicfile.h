#pragma once

#include "foundation/writeback.h"

#include <QByteArray>
#include <QString>

#include <functional>

// A file written piece by piece under a temporary name beside its target and
// renamed over the target by commit(), so a crash, a full disk or a writer
// that fails half-way leaves the old file (or none) under the chosen name,
// never a truncated one; the data reaches the disk before the rename. A new
// file gets the rights any new file of the user gets (the umask holds, so
// private files stay private), a replaced one keeps its rights, and a
// symbolic link is followed to the file it names; anything but a regular
// file there (a FIFO, a device, a folder) is refused. Missing folders are
// created. Without commit() the temporary file is removed, and the
// temporary files that writers killed before their rename left behind are
// removed by the next writer of the same file. Raises
// VelmoraError when the file cannot be created, written or renamed.
class AtomicFile
{
public:
    explicit AtomicFile(const QString &fileName);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // The file the data goes to, links followed.
    QString fileName() const { return m_fileName; }
    // The temporary file's name, for a writer that opens the file by name
    // itself; commit() then makes what that writer left there the target.
    QString temporaryFileName() const { return m_temporary; }
    void write(const QByteArray &bytes);
    void write(const char *bytes, qint64 size);
    // Bytes written so far.
    qint64 size() const { return m_written + m_used; }
    // Drops everything written so far and hands back what it was, piece by
    // piece through read, so a writer can rewrite its beginning.
    void restart(const std::function<void(const QByteArray &)> &read);
    void commit();

private:
    void openTemporary();
    void flushBuffer();
    void discard();
    [[noreturn]] void fail(const QString &reason) const;

    QString m_fileName;
    QString m_temporary;
    int m_handle = -1;
    qint64 m_written = 0;   // bytes in the temporary file
    QByteArray m_buffer;    // of the full buffer size; m_used bytes of it are taken
    qint64 m_used = 0;
    WriteBack m_writeBack;
};
