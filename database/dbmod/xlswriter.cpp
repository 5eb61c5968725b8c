#include "database/dbmod/xlswriter.h"

#include "foundation/atomicfile.h"
#include "foundation/textfile.h"

#include <QtEndian>

#include <cstring>

namespace {

void put16(char *at, int value)
{
    qToLittleEndian<quint16>(static_cast<quint16>(value), at);
}

void putLabelHead(char *record, int row, int column, int size)
{
    Q_ASSERT(row >= 0 && row < XlsWriter::MaxRows && column >= 0 && column < XlsWriter::MaxColumns);
    put16(record, 0x0204);
    put16(record + 2, 8 + size);
    put16(record + 4, row);
    put16(record + 6, column);
    put16(record + 8, 0);
    put16(record + 10, size);
}

} // namespace

XlsWriter::XlsWriter(AtomicFile &stream) : m_stream(stream), m_held(size_t(2) << 20, '\0')
{
    static const char bof[] = {0x09, 0x08, 0x08, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::memcpy(room(sizeof bof), bof, sizeof bof);
    used(sizeof bof);
}

char *XlsWriter::handOn(size_t size)
{
    m_stream.write(m_held.data(), qint64(m_used));
    m_used = 0;
    if (size > m_held.size())
        m_held.resize(size);
    return m_held.data();
}

void XlsWriter::label(int row, int column, const QString &text)
{
    if (text.size() > MaxTextLength || !IsWindows1252Encodable(text))
        ++m_altered;
    const QStringView kept = QStringView(text).left(MaxTextLength);
    char *record = room(LabelHeadSize + size_t(kept.size()));
    EncodeWindows1252(kept, record + LabelHeadSize);
    putLabelHead(record, row, column, int(kept.size()));
    used(LabelHeadSize + size_t(kept.size()));
}

bool XlsWriter::utf8Label(int row, int column, QByteArrayView utf8)
{
    // No character takes less than a byte of UTF-8.
    char *record = room(LabelHeadSize + size_t(utf8.size()));
    const char *end = EncodeUtf8AsWindows1252(utf8, record + LabelHeadSize);
    if (!end)
        return false;
    int size = int(end - record - LabelHeadSize);
    if (size > MaxTextLength) {
        ++m_altered;
        size = MaxTextLength;
    }
    putLabelHead(record, row, column, size);
    used(LabelHeadSize + size_t(size));
    return true;
}

void XlsWriter::emptyLabel(int row, int column)
{
    putLabelHead(room(LabelHeadSize), row, column, 0);
    used(LabelHeadSize);
}

void XlsWriter::number(int row, int column, double value)
{
    Q_ASSERT(row >= 0 && row < MaxRows && column >= 0 && column < MaxColumns);
    constexpr size_t Size = 18;
    char *record = room(Size);
    put16(record, 0x0203);
    put16(record + 2, 14);
    put16(record + 4, row);
    put16(record + 6, column);
    put16(record + 8, 0);
    quint64 bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint64>(bits, record + 10);
    used(Size);
}

void XlsWriter::finish()
{
    static const char eof[] = {0x0A, 0x00, 0x00, 0x00};
    std::memcpy(room(sizeof eof), eof, sizeof eof);
    used(sizeof eof);
    m_stream.write(m_held.data(), qint64(m_used));
    m_used = 0;
}
