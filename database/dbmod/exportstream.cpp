#include "database/dbmod/exportstream.h"

#include "foundation/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype BufferSize = 1 << 20;

} // namespace

ExportStream::ExportStream(const QString &fileName) : m_fileName(QFileInfo(fileName).absoluteFilePath())
{
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw VelmoraError(u"Ordner %1 kann nicht angelegt werden."_s.arg(folder));
    m_file = openTemporary();
    m_buffer.resize(BufferSize);
}

ExportStream::~ExportStream() = default;

std::unique_ptr<QTemporaryFile> ExportStream::openTemporary() const
{
    const QFileInfo info(m_fileName);
    auto file = std::make_unique<QTemporaryFile>(info.absolutePath() + u"/."_s + info.fileName() + u".XXXXXX"_s);
    if (!file->open())
        fail(file->errorString());
    return file;
}

void ExportStream::fail(const QString &reason) const
{
    throw VelmoraError(u"Datei %1 kann nicht gesichert werden: %2"_s.arg(m_fileName, reason));
}

void ExportStream::write(const char *bytes, qint64 size)
{
    if (m_used + size > BufferSize)
        flushBuffer();
    if (size > BufferSize) {
        if (m_file->write(bytes, size) != size)
            fail(m_file->errorString());
        return;
    }
    // Writers hand over many small pieces; copying them by hand spares
    // QByteArray::append() its general insert.
    std::memcpy(m_buffer.data() + m_used, bytes, size_t(size));
    m_used += size;
}

void ExportStream::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

QString ExportStream::temporaryFileName() const
{
    return m_file->fileName();
}

qint64 ExportStream::size() const
{
    return m_file->pos() + m_used;
}

void ExportStream::flushBuffer()
{
    if (m_used == 0)
        return;
    if (m_file->write(m_buffer.constData(), m_used) != m_used)
        fail(m_file->errorString());
    m_used = 0;
}

void ExportStream::restart(const std::function<void(const QByteArray &)> &read)
{
    flushBuffer();
    std::unique_ptr<QTemporaryFile> old = std::move(m_file);
    m_file = openTemporary();
    if (!old->seek(0))
        fail(m_file->errorString());
    while (!old->atEnd()) {
        const QByteArray chunk = old->read(BufferSize);
        if (chunk.isEmpty())
            fail(old->errorString());
        read(chunk);
    }
}

void ExportStream::commit()
{
    flushBuffer();
    // The data reaches the disk before the rename makes it the file.
    if (!m_file->flush() || ::fsync(m_file->handle()) != 0)
        fail(m_file->errorString());
    // Temporary files are private; the result keeps the rights of the file it
    // replaces, or gets those of a file the user saves.
    const QFile::Permissions rights = QFile::exists(m_fileName)
        ? QFile::permissions(m_fileName)
        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    m_file->setPermissions(rights);
    const QByteArray from = QFile::encodeName(m_file->fileName());
    const QByteArray to = QFile::encodeName(m_fileName);
    if (std::rename(from.constData(), to.constData()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    m_file->setAutoRemove(false);
    m_file.reset();
}
