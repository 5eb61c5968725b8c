#include "database/vcard/vcardwriter.h"

namespace {

constexpr qsizetype LineOctets = 75;

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

void VCardWriter::begin()
{
    m_data += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
}

void VCardWriter::add(const QString &name, const QString &parameters, const QString &value)
{
    fold((name + parameters + u':' + value).toUtf8());
}

void VCardWriter::end()
{
    m_data += "END:VCARD\r\n";
}

void VCardWriter::fold(const QByteArray &line)
{
    qsizetype start = 0;
    // A continuation line's leading blank counts among its octets.
    qsizetype room = LineOctets;
    while (line.size() - start > room) {
        qsizetype cut = start + room;
        while (cut > start && isContinuationByte(line.at(cut)))
            --cut;
        m_data += line.mid(start, cut - start);
        m_data += "\r\n ";
        start = cut;
        room = LineOctets - 1;
    }
    m_data += line.mid(start);
    m_data += "\r\n";
}
