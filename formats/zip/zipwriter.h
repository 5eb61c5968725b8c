#pragma once

#include "foundation/writeback.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ParallelDeflate;

// A zip archive written front to back into a file, each member deflated.
// A member may be streamed piece by piece, of any length: members and
// archives past 4 GiB take the zip64 form, smaller ones the plain form every
// reader knows. Raises VelmoraError when the file cannot be written.
class ZipWriter
{
public:
    // shownName: the file as messages name it. zip64Limit: sizes and offsets
    // from this on are written in zip64 form; a test lowers it to see that
    // form on small archives.
    ZipWriter(const QString &fileName, const QString &shownName, quint64 zip64Limit = 0xFFFFFFFFu);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // A whole member. name: ASCII, "/" between folders.
    void add(const char *name, std::string &&data);
    // A streamed member: begin(), its pieces through write(), end().
    void begin(const char *name);
    void write(std::string &&piece);
    // A piece made, into an empty buffer, on the thread that deflates it.
    void write(std::function<void(std::string &piece)> makePiece);
    void end();
    // Writes the directory and closes the file.
    void finish();

private:
    struct Member
    {
        std::string name;
        quint32 crc = 0;
        quint64 size = 0;
        quint64 compressedSize = 0;
        quint64 offset = 0;
    };

    std::string localHeader(const Member &member) const;
    void putCommonFields(std::string &out, const Member &member, quint16 version, bool bigCompressed,
                         bool bigSize) const;
    void put(std::string_view bytes);
    void putDirectory();
    [[noreturn]] void fail() const;

    QFile m_file;
    QString m_shownName;
    quint64 m_zip64Limit;
    quint16 m_time = 0;
    quint16 m_date = 0;
    std::vector<Member> m_members;
    std::unique_ptr<ParallelDeflate> m_deflate;
    WriteBack m_writeBack;
};
