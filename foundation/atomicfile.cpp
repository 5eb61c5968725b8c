#include "foundation/atomicfile.h"

#include "foundation/error.h"
#include "foundation/systemtexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype BufferSize = 1 << 20;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The file a name stands for, symbolic links followed as far as they go.
QString linkTarget(const QString &fileName)
{
    QFileInfo info(fileName);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? QFileInfo(fileName).absoluteFilePath() : info.absoluteFilePath();
}

bool writeAll(int handle, const char *bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(handle, bytes, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

} // namespace

AtomicFile::AtomicFile(const QString &fileName) : m_fileName(linkTarget(fileName))
{
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw VelmoraError(u"Ordner %1 kann nicht angelegt werden."_s.arg(folder));
    openTemporary();
    m_buffer.resize(BufferSize);
}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::openTemporary()
{
    const QFileInfo info(m_fileName);
    const QByteArray target = QFile::encodeName(m_fileName);
    struct stat existing {};
    const bool replaces = ::stat(target.constData(), &existing) == 0;
    // The kernel takes the umask off a new file's 0666; a file being
    // replaced stays private until it has the old file's rights.
    const mode_t mode = replaces ? S_IRUSR | S_IWUSR : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = info.absolutePath() + u"/."_s + info.fileName() + u'.'
            + QString::number(QRandomGenerator::global()->generate(), 36);
        const int handle = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (handle < 0 && errno == EEXIST)
            continue;
        if (handle < 0)
            fail(systemError());
        m_handle = handle;
        m_temporary = name;
        m_written = 0;
        if (replaces && ::fchmod(handle, existing.st_mode & 07777) != 0)
            fail(systemError());
        return;
    }
    fail(systemError());
}

void AtomicFile::discard()
{
    if (m_handle < 0)
        return;
    ::close(m_handle);
    ::unlink(QFile::encodeName(m_temporary).constData());
    m_handle = -1;
}

void AtomicFile::fail(const QString &reason) const
{
    throw VelmoraError(u"Datei %1 kann nicht gesichert werden: %2"_s.arg(m_fileName, SystemTextInGerman(reason)));
}

void AtomicFile::write(const char *bytes, qint64 size)
{
    if (m_used + size > BufferSize)
        flushBuffer();
    if (size > BufferSize) {
        if (!writeAll(m_handle, bytes, size))
            fail(systemError());
        m_written += size;
        return;
    }
    // Writers hand over many small pieces; copying them by hand spares
    // QByteArray::append() its general insert.
    std::memcpy(m_buffer.data() + m_used, bytes, size_t(size));
    m_used += size;
}

void AtomicFile::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

void AtomicFile::flushBuffer()
{
    if (m_used == 0)
        return;
    if (!writeAll(m_handle, m_buffer.constData(), m_used))
        fail(systemError());
    m_written += m_used;
    m_used = 0;
}

void AtomicFile::restart(const std::function<void(const QByteArray &)> &read)
{
    flushBuffer();
    const int old = m_handle;
    const QString oldName = m_temporary;
    const qint64 oldSize = m_written;
    m_handle = -1;
    const auto dropOld = [&] {
        ::close(old);
        ::unlink(QFile::encodeName(oldName).constData());
    };
    try {
        openTemporary();
        QByteArray chunk(BufferSize, Qt::Uninitialized);
        for (qint64 at = 0; at < oldSize;) {
            const ssize_t got = ::pread(old, chunk.data(), size_t(qMin<qint64>(BufferSize, oldSize - at)), at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                fail(systemError());
            at += got;
            read(got == chunk.size() ? chunk : chunk.left(got));
        }
    } catch (...) {
        dropOld();
        throw;
    }
    dropOld();
}

void AtomicFile::commit()
{
    flushBuffer();
    if (::fsync(m_handle) != 0)
        fail(systemError());
    const int handle = m_handle;
    m_handle = -1;
    if (::close(handle) != 0) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        fail(systemError());
    }
    if (std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        const QString reason = systemError();
        ::unlink(QFile::encodeName(m_temporary).constData());
        fail(reason);
    }
}
