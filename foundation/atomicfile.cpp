#include "foundation/atomicfile.h"

#include "foundation/error.h"
#include "foundation/systemtexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

// Temporary files are ".<name>.<random>.tmp" beside their target, locked by
// their writer for as long as it runs.
QString temporaryPrefix(const QFileInfo &target)
{
    return u'.' + target.fileName() + u'.';
}

// Removes the temporary files of writers that died before their rename: the
// lock of a file nobody writes any more can be taken.
void removeStaleTemporaries(const QFileInfo &target)
{
    const QDir folder = target.absoluteDir();
    const QString prefix = temporaryPrefix(target);
    static const QRegularExpression random(u"^[0-9a-z]+\\.tmp$"_s);
    const QStringList names = folder.entryList({prefix + u"*.tmp"_s}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!random.match(QStringView(name).mid(prefix.size())).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int handle = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (handle < 0)
            continue;
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(handle);
    }
}

// Locks a freshly created temporary file. False when another writer's
// clean-up took it between its creation and the lock: it is gone or locked.
bool lockOwn(int handle, const QByteArray &path)
{
    struct stat opened {};
    struct stat named {};
    return ::flock(handle, LOCK_EX | LOCK_NB) == 0 && ::fstat(handle, &opened) == 0
        && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Only a regular file is ever replaced: a FIFO, a device or a socket under
// the chosen name stays what it is.
void refuseSpecialFile(const QString &fileName)
{
    struct stat existing {};
    if (::stat(QFile::encodeName(fileName).constData(), &existing) == 0 && !S_ISREG(existing.st_mode))
        throw VelmoraError(u"%1 ist keine gewöhnliche Datei und wird nicht ersetzt."_s.arg(fileName));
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
    refuseSpecialFile(m_fileName);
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
    removeStaleTemporaries(info);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = info.absolutePath() + u'/' + temporaryPrefix(info)
            + QString::number(QRandomGenerator::global()->generate(), 36) + u".tmp"_s;
        const QByteArray path = QFile::encodeName(name);
        const int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (handle < 0 && errno == EEXIST)
            continue;
        if (handle < 0)
            fail(systemError());
        if (!lockOwn(handle, path)) {
            ::close(handle);
            continue;
        }
        m_handle = handle;
        m_temporary = name;
        m_written = 0;
        m_writeBack.restart();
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
        m_writeBack.written(m_handle, m_written);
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
    m_writeBack.written(m_handle, m_written);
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
    try {
        refuseSpecialFile(m_fileName);
    } catch (...) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        throw;
    }
    if (std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        const QString reason = systemError();
        ::unlink(QFile::encodeName(m_temporary).constData());
        fail(reason);
    }
}
