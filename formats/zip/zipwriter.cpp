#include "formats/zip/zipwriter.h"

#include "foundation/error.h"
#include "foundation/systemtexts.h"
#include "formats/zip/paralleldeflate.h"

#include <QDateTime>

namespace {

constexpr quint16 Deflated = 8;
constexpr quint16 Zip64Tag = 0x0001;
// Holds the place of a zip64 field in a local header until the member's size
// is known: the registered packaging growth hint, a signature and the count
// of the padding bytes that follow it. Readers pass over it.
constexpr quint16 PlaceholderTag = 0xA220;
constexpr quint16 PlaceholderSignature = 0xA028;
constexpr quint16 ExtraFieldSize = 16;
constexpr quint16 PlainVersion = 20;
constexpr quint16 Zip64Version = 45;
constexpr quint32 Overflow = 0xFFFFFFFFu;
// zlib's fastest level: about three times as fast as its default and about a
// quarter larger, where the time counts more than the size.
constexpr int Level = 1;

void le16(std::string &out, quint64 value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void le32(std::string &out, quint64 value)
{
    le16(out, value & 0xFFFF);
    le16(out, (value >> 16) & 0xFFFF);
}

void le64(std::string &out, quint64 value)
{
    le32(out, value & 0xFFFFFFFFu);
    le32(out, value >> 32);
}

} // namespace

ZipWriter::ZipWriter(const QString &fileName, const QString &shownName, quint64 zip64Limit)
    : m_file(fileName), m_shownName(shownName), m_zip64Limit(zip64Limit)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail();
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    m_date = quint16(((qMax(date.year(), 1980) - 1980) << 9) | (date.month() << 5) | date.day());
    m_time = quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::add(const char *name, std::string &&data)
{
    Member member;
    member.name = name;
    member.offset = quint64(m_file.pos());
    const ParallelDeflate::Compressed compressed = ParallelDeflate::deflateWhole(data, Level);
    member.crc = compressed.crc;
    member.size = compressed.size;
    member.compressedSize = compressed.bytes.size();
    m_members.push_back(member);
    put(localHeader(member));
    put(compressed.bytes);
}

void ZipWriter::begin(const char *name)
{
    Member member;
    member.name = name;
    member.offset = quint64(m_file.pos());
    m_members.push_back(member);
    put(localHeader(member));
    m_deflate = std::make_unique<ParallelDeflate>([this](std::string_view bytes) { put(bytes); }, Level);
}

void ZipWriter::write(std::string &&piece)
{
    m_deflate->write(std::move(piece));
}

void ZipWriter::write(std::function<void(std::string &piece)> makePiece)
{
    m_deflate->write(std::move(makePiece));
}

void ZipWriter::end()
{
    m_deflate->finish();
    Member &member = m_members.back();
    member.crc = m_deflate->crc();
    member.size = m_deflate->size();
    member.compressedSize = m_deflate->compressedSize();
    m_deflate.reset();
    const qint64 next = m_file.pos();
    if (!m_file.seek(qint64(member.offset)))
        fail();
    put(localHeader(member));
    if (!m_file.seek(next))
        fail();
}

void ZipWriter::finish()
{
    putDirectory();
    if (!m_file.flush())
        fail();
    m_file.close();
}

// The fields local header and directory entry share, from the version needed to the name's length.
void ZipWriter::putCommonFields(std::string &out, const Member &member, quint16 version, bool bigCompressed,
                                bool bigSize) const
{
    le16(out, version);
    le16(out, 0);
    le16(out, Deflated);
    le16(out, m_time);
    le16(out, m_date);
    le32(out, member.crc);
    le32(out, bigCompressed ? Overflow : member.compressedSize);
    le32(out, bigSize ? Overflow : member.size);
    le16(out, member.name.size());
}

// The same length before and after the member's size is known.
std::string ZipWriter::localHeader(const Member &member) const
{
    const bool zip64 = member.size >= m_zip64Limit || member.compressedSize >= m_zip64Limit;
    std::string header;
    le32(header, 0x04034b50);
    putCommonFields(header, member, zip64 ? Zip64Version : PlainVersion, zip64, zip64);
    le16(header, 20);
    header += member.name;
    if (zip64) {
        le16(header, Zip64Tag);
        le16(header, ExtraFieldSize);
        le64(header, member.size);
        le64(header, member.compressedSize);
    } else {
        le16(header, PlaceholderTag);
        le16(header, ExtraFieldSize);
        le16(header, PlaceholderSignature);
        le16(header, ExtraFieldSize - 4);
        header.append(ExtraFieldSize - 4, '\0');
    }
    return header;
}

void ZipWriter::putDirectory()
{
    const quint64 start = quint64(m_file.pos());
    std::string directory;
    bool zip64 = false;
    for (const Member &member : m_members) {
        std::string extra;
        const bool bigSize = member.size >= m_zip64Limit;
        const bool bigCompressed = member.compressedSize >= m_zip64Limit;
        const bool farOffset = member.offset >= m_zip64Limit;
        if (bigSize)
            le64(extra, member.size);
        if (bigCompressed)
            le64(extra, member.compressedSize);
        if (farOffset)
            le64(extra, member.offset);
        if (!extra.empty()) {
            std::string tagged;
            le16(tagged, Zip64Tag);
            le16(tagged, extra.size());
            extra.insert(0, tagged);
            zip64 = true;
        }
        const quint16 version = extra.empty() ? PlainVersion : Zip64Version;
        le32(directory, 0x02014b50);
        le16(directory, (3 << 8) | version);   // made on Unix
        putCommonFields(directory, member, version, bigCompressed, bigSize);
        le16(directory, extra.size());
        le16(directory, 0);   // comment
        le16(directory, 0);   // disk
        le16(directory, 0);   // internal attributes
        le32(directory, quint64(0100644) << 16);
        le32(directory, farOffset ? Overflow : member.offset);
        directory += member.name;
        directory += extra;
    }
    const quint64 size = directory.size();
    const quint64 count = m_members.size();
    if (zip64 || start >= m_zip64Limit || size >= m_zip64Limit || count >= 0xFFFF) {
        const quint64 record = start + size;
        le32(directory, 0x06064b50);
        le64(directory, 44);
        le16(directory, (3 << 8) | Zip64Version);
        le16(directory, Zip64Version);
        le32(directory, 0);
        le32(directory, 0);
        le64(directory, count);
        le64(directory, count);
        le64(directory, size);
        le64(directory, start);
        le32(directory, 0x07064b50);
        le32(directory, 0);
        le64(directory, record);
        le32(directory, 1);
        zip64 = true;
    }
    le32(directory, 0x06054b50);
    le16(directory, 0);
    le16(directory, 0);
    le16(directory, zip64 ? 0xFFFF : count);
    le16(directory, zip64 ? 0xFFFF : count);
    le32(directory, zip64 ? Overflow : size);
    le32(directory, zip64 ? Overflow : start);
    le16(directory, 0);
    put(directory);
}

void ZipWriter::put(std::string_view bytes)
{
    if (m_file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        fail();
    m_writeBack.written(int(m_file.handle()), m_file.pos());
}

void ZipWriter::fail() const
{
    throw VelmoraError(QStringLiteral("Datei %1 kann nicht gesichert werden: %2")
                           .arg(m_shownName, SystemTextInGerman(m_file.errorString())));
}
