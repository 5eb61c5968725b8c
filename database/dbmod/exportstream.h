#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QTemporaryFile;

// A file written piece by piece under a temporary name beside its target and
// renamed over the target by commit(), so a writer that fails half-way leaves
// the old file (or none) under the chosen name, never a truncated one. The
// temporary file is removed when the stream goes without commit(). Raises
// VelmoraError when the file cannot be created, written or renamed.
class ExportStream
{
public:
    explicit ExportStream(const QString &fileName);
    ~ExportStream();
    ExportStream(const ExportStream &) = delete;
    ExportStream &operator=(const ExportStream &) = delete;

    QString fileName() const { return m_fileName; }
    // The temporary file's name, for a writer that opens the file by name
    // itself; commit() then makes what that writer left there the target.
    QString temporaryFileName() const;
    void write(const QByteArray &bytes);
    void write(const char *bytes, qint64 size);
    // Bytes written so far.
    qint64 size() const;
    // Drops everything written so far and hands back what it was, piece by
    // piece through read, so a writer can rewrite its beginning.
    void restart(const std::function<void(const QByteArray &)> &read);
    void commit();

private:
    void flushBuffer();
    [[noreturn]] void fail(const QString &reason) const;
    std::unique_ptr<QTemporaryFile> openTemporary() const;

    QString m_fileName;
    std::unique_ptr<QTemporaryFile> m_file;
    QByteArray m_buffer;   // of the full buffer size; m_used bytes of it are taken
    qint64 m_used = 0;
};
