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

} // namespace

XlsWriter::XlsWriter(AtomicFile &stream) : m_stream(stream)
{
    static const char bof[] = {0x09, 0x08, 0x08, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00};
    m_stream.write(bof, sizeof bof);
}

void XlsWriter::label(int row, int column, const QString &text)
{
    Q_ASSERT(row >= 0 && row < MaxRows && column >= 0 && column < MaxColumns);
    // The record head and the text, one byte a character, in one piece.
    char record[12 + MaxTextLength];
    if (text.size() > MaxTextLength || !IsWindows1252Encodable(text))
        ++m_altered;
    const char *end = EncodeWindows1252(QStringView(text).left(MaxTextLength), record + 12);
    const int size = static_cast<int>(end - record - 12);
    put16(record, 0x0204);
    put16(record + 2, 8 + size);
    put16(record + 4, row);
    put16(record + 6, column);
    put16(record + 8, 0);
    put16(record + 10, size);
    m_stream.write(record, end - record);
}

void XlsWriter::number(int row, int column, double value)
{
    Q_ASSERT(row >= 0 && row < MaxRows && column >= 0 && column < MaxColumns);
    char record[18];
    put16(record, 0x0203);
    put16(record + 2, 14);
    put16(record + 4, row);
    put16(record + 6, column);
    put16(record + 8, 0);
    quint64 bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint64>(bits, record + 10);
    m_stream.write(record, sizeof record);
}

void XlsWriter::finish()
{
    static const char eof[] = {0x0A, 0x00, 0x00, 0x00};
    m_stream.write(eof, sizeof eof);
}
