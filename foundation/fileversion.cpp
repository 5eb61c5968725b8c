#include "foundation/fileversion.h"

#include "foundation/folders.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstring>
#include <elf.h>

using namespace Qt::StringLiterals;

namespace {

template<typename T>
bool readAt(QFile &file, qint64 offset, T &out)
{
    return file.seek(offset) && file.read(reinterpret_cast<char *>(&out), sizeof out) == qint64(sizeof out);
}

template<typename Ehdr, typename Shdr>
QByteArray sectionOf(QFile &file, const char *wanted)
{
    Ehdr header;
    if (!readAt(file, 0, header) || header.e_shentsize != sizeof(Shdr) || header.e_shnum == 0
        || header.e_shstrndx >= header.e_shnum)
        return {};
    Shdr names;
    const quint64 fileSize = quint64(file.size());
    if (!readAt(file, qint64(header.e_shoff + header.e_shstrndx * sizeof(Shdr)), names)
        || names.sh_size > fileSize || !file.seek(qint64(names.sh_offset)))
        return {};
    const QByteArray nameTable = file.read(qint64(names.sh_size));
    for (int i = 0; i < header.e_shnum; ++i) {
        Shdr section;
        if (!readAt(file, qint64(header.e_shoff + i * sizeof(Shdr)), section))
            return {};
        if (section.sh_name >= quint64(nameTable.size()) || section.sh_type == SHT_NOBITS
            || section.sh_size > fileSize)
            continue;
        const QByteArray sectionName = nameTable.mid(qsizetype(section.sh_name));
        const qsizetype end = sectionName.indexOf('\0');
        if (QByteArrayView(sectionName).first(end < 0 ? sectionName.size() : end) == wanted) {
            if (!file.seek(qint64(section.sh_offset)))
                return {};
            return file.read(qint64(section.sh_size));
        }
    }
    return {};
}

// The "Item=Text" lines of the file's version section; empty when it has none.
QString versionResource(const QString &fileName)
{
    QFile file(fileName.isEmpty() ? ProgramFile() : fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    unsigned char ident[EI_NIDENT];
    if (file.read(reinterpret_cast<char *>(ident), EI_NIDENT) != EI_NIDENT
        || std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != ELFDATA2LSB)
        return {};
    const char *name = ".velmora_version";
    const QByteArray data = ident[EI_CLASS] == ELFCLASS64 ? sectionOf<Elf64_Ehdr, Elf64_Shdr>(file, name)
                                                          : sectionOf<Elf32_Ehdr, Elf32_Shdr>(file, name);
    // The section ends in the terminating NUL of its text.
    return QString::fromUtf8(data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0')));
}

} // namespace

QString ReadFileVersion(const QString &fileName, const QString &item)
{
    const QStringList lines = versionResource(fileName).split(u'\n');
    for (const QString &line : lines) {
        const int eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq) == item)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

QString ReadNumericFileVersion(const QString &fileName)
{
    const QString file = fileName.isEmpty() ? ProgramFile() : fileName;
    if (!QFileInfo::exists(file))
        return {};
    const QStringList parts = ReadFileVersion(file).split(u'.');
    QStringList numbers;
    for (int i = 0; i < 4; ++i)
        numbers.append(QString::number(i < parts.size() ? parts.at(i).toUInt() : 0u));
    return ReadFileVersion(file).isEmpty() ? u"0"_s : numbers.join(u'.');
}
