#include "database/dbmod/backupfile.h"

#include "database/dataset/dataset.h"
#include "database/engines/rawtext.h"
#include "foundation/atomicfile.h"
#include "foundation/systemtexts.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtEndian>

#include <array>
#include <cstring>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

constexpr char Magic[16] = {'V', 'e', 'l', 'm', 'o', 'r', 'a', ' ', 'b', 'a', 'c', 'k', 'u', 'p', '\r', '\n'};
constexpr char MagicEnd[2] = {'\x1a', '\0'};
constexpr int HeaderSize = sizeof Magic + sizeof MagicEnd + 4;
constexpr int ChunkHeadSize = 5;
// A record chunk is closed when it holds this many bytes or records.
constexpr qsizetype ChunkBytes = 1 << 20;
constexpr int ChunkRecords = 4096;
// No chunk this writer makes comes near it; a larger length is damage.
constexpr quint32 MaxChunkBytes = 1u << 30;

enum Tag : quint8 { Null, Text, Int, Double, Bool, Date, Time, DateTime, Bytes, RawTextBytes };

quint32 crc32(const char *data, qsizetype size, quint32 crc = 0)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<quint8>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

class ByteWriter
{
public:
    explicit ByteWriter(QByteArray &out) : m_out(out) {}

    template <typename T>
    void put(T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian<T>(value, bytes);
        m_out.append(bytes, sizeof bytes);
    }
    void putBytes(const QByteArray &bytes)
    {
        put<quint32>(static_cast<quint32>(bytes.size()));
        m_out.append(bytes);
    }
    void putText(const QString &text) { putBytes(text.toUtf8()); }

private:
    QByteArray &m_out;
};

// Reads what ByteWriter wrote; raises on reading past the end.
class ByteReader
{
public:
    ByteReader(const QByteArray &bytes, const std::function<void(const QString &)> &damaged)
        : m_bytes(bytes), m_damaged(damaged)
    {
    }

    template <typename T>
    T get()
    {
        need(sizeof(T));
        const T value = qFromLittleEndian<T>(m_bytes.constData() + m_at);
        m_at += sizeof(T);
        return value;
    }
    QByteArray getBytes()
    {
        const quint32 size = get<quint32>();
        need(size);
        const QByteArray bytes = m_bytes.mid(m_at, size);
        m_at += size;
        return bytes;
    }
    QString getText() { return QString::fromUtf8(getBytes()); }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    void need(qsizetype size)
    {
        if (size < 0 || m_bytes.size() - m_at < size)
            m_damaged(u"Datenblock zu kurz"_s);
    }

    const QByteArray &m_bytes;
    std::function<void(const QString &)> m_damaged;
    qsizetype m_at = 0;
};

void putValue(ByteWriter &out, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        out.put<quint8>(Null);
        return;
    }
    if (value.userType() == qMetaTypeId<RawText>()) {
        out.put<quint8>(RawTextBytes);
        out.putBytes(value.value<RawText>().bytes);
        return;
    }
    switch (value.userType()) {
    case QMetaType::QString:
        out.put<quint8>(Text);
        out.putText(value.toString());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        out.put<quint8>(Int);
        out.put<qint64>(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        quint64 bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        out.put<quint8>(Double);
        out.put<quint64>(bits);
        return;
    }
    case QMetaType::Bool:
        out.put<quint8>(Bool);
        out.put<quint8>(value.toBool() ? 1 : 0);
        return;
    case QMetaType::QDate:
        out.put<quint8>(Date);
        out.put<qint64>(value.toDate().toJulianDay());
        return;
    case QMetaType::QTime:
        out.put<quint8>(Time);
        out.put<qint32>(value.toTime().msecsSinceStartOfDay());
        return;
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        out.put<quint8>(DateTime);
        out.put<qint64>(dateTime.date().toJulianDay());
        out.put<qint32>(dateTime.time().msecsSinceStartOfDay());
        return;
    }
    case QMetaType::QByteArray:
        out.put<quint8>(Bytes);
        out.putBytes(value.toByteArray());
        return;
    default:
        out.put<quint8>(Text);
        out.putText(value.toString());
        return;
    }
}

QVariant getValue(ByteReader &in, const std::function<void(const QString &)> &damaged)
{
    switch (in.get<quint8>()) {
    case Null:
        return QVariant();
    case Text:
        return in.getText();
    case Int:
        return in.get<qint64>();
    case Double: {
        const quint64 bits = in.get<quint64>();
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        return number;
    }
    case Bool:
        return in.get<quint8>() != 0;
    case Date:
        return QDate::fromJulianDay(in.get<qint64>());
    case Time:
        return QTime::fromMSecsSinceStartOfDay(in.get<qint32>());
    case DateTime: {
        const QDate date = QDate::fromJulianDay(in.get<qint64>());
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(in.get<qint32>()));
    }
    case Bytes:
        return in.getBytes();
    case RawTextBytes:
        return RawTextValue(in.getBytes());
    default:
        damaged(u"unbekannte Wertart"_s);
        return QVariant();
    }
}

bool fieldTypeOfName(const QString &name, FieldType &type)
{
    for (int i = static_cast<int>(FieldType::Unknown); i <= static_cast<int>(FieldType::FmtMemo); ++i) {
        if (fieldTypeName(static_cast<FieldType>(i)) == name) {
            type = static_cast<FieldType>(i);
            return true;
        }
    }
    return false;
}

void writeChunk(AtomicFile &stream, char type, const QByteArray &payload)
{
    QByteArray head(ChunkHeadSize, '\0');
    head[0] = type;
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), head.data() + 1);
    quint32 crc = crc32(head.constData(), head.size());
    crc = crc32(payload.constData(), payload.size(), crc);
    char tail[4];
    qToLittleEndian<quint32>(crc, tail);
    stream.write(head);
    stream.write(payload);
    stream.write(tail, sizeof tail);
}

} // namespace

void WriteBackupFile(DataSet *dataSet, const QList<MemTable::FieldDef> &defs, const QString &fileName)
{
    Q_ASSERT(defs.size() == dataSet->fieldCount());
    AtomicFile stream(fileName);
    QByteArray header(Magic, sizeof Magic);
    header.append(MagicEnd, sizeof MagicEnd);
    ByteWriter(header).put<quint16>(BackupFileReader::Version);
    ByteWriter(header).put<quint16>(0);
    stream.write(header);

    QByteArray payload;
    ByteWriter out(payload);
    out.put<quint32>(static_cast<quint32>(defs.size()));
    for (const MemTable::FieldDef &def : defs) {
        out.putText(def.name);
        out.putText(fieldTypeName(def.type));
        out.put<qint32>(def.size);
        out.put<qint32>(def.precision);
        out.put<quint8>(def.required ? 1 : 0);
    }
    writeChunk(stream, 'F', payload);

    quint64 records = 0;
    quint32 chunks = 0;
    int inChunk = 0;
    const auto closeChunk = [&] {
        qToLittleEndian<quint32>(static_cast<quint32>(inChunk), payload.data());
        writeChunk(stream, 'R', payload);
        ++chunks;
        inChunk = 0;
    };
    payload.clear();
    out.put<quint32>(0);
    QVector<int> fields(dataSet->fieldCount());
    std::iota(fields.begin(), fields.end(), 0);
    dataSet->scan(fields, [&](const ScannedRecord &record) {
        for (int i = 0; i < fields.size(); ++i)
            putValue(out, record.storedValue(i));
        ++records;
        if (++inChunk == ChunkRecords || payload.size() >= ChunkBytes) {
            closeChunk();
            payload.clear();
            out.put<quint32>(0);
        }
        return true;
    });
    if (inChunk > 0)
        closeChunk();

    payload.clear();
    out.put<quint64>(records);
    out.put<quint32>(chunks);
    writeChunk(stream, 'Z', payload);
    stream.commit();
}

BackupFileReader::BackupFileReader(const QString &fileName) : m_fileName(fileName), m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw DatabaseError(u"Die Sicherung %1 kann nicht geladen werden: %2"_s.arg(fileName, SystemTextInGerman(m_file.errorString())));
    checkAll();
}

void BackupFileReader::damaged(const QString &reason) const
{
    throw DatabaseError(u"Die Datei %1 ist keine vollständige Sicherung dieses Programms (%2)."_s.arg(m_fileName, reason));
}

void BackupFileReader::readHeader()
{
    const QByteArray header = m_file.read(HeaderSize);
    if (header.size() < HeaderSize || std::memcmp(header.constData(), Magic, sizeof Magic) != 0
        || std::memcmp(header.constData() + sizeof Magic, MagicEnd, sizeof MagicEnd) != 0)
        damaged(u"keine Sicherungsdatei"_s);
    const char *numbers = header.constData() + sizeof Magic + sizeof MagicEnd;
    const quint16 version = qFromLittleEndian<quint16>(numbers);
    if (version != Version)
        damaged(u"Version %1 wird nicht unterstützt"_s.arg(version));
    // Reserved for later versions; this one writes 0.
    if (qFromLittleEndian<quint16>(numbers + 2) != 0)
        damaged(u"unbekannte Kennzeichen"_s);
}

bool BackupFileReader::nextChunk(Chunk &chunk)
{
    const QByteArray head = m_file.read(ChunkHeadSize);
    if (head.isEmpty())
        return false;
    if (head.size() < ChunkHeadSize)
        damaged(u"Datei abgeschnitten"_s);
    const quint32 size = qFromLittleEndian<quint32>(head.constData() + 1);
    if (size > MaxChunkBytes)
        damaged(u"Datenblock beschädigt"_s);
    // Reading allocates the length first: a file shorter than its claim
    // must not cost that much memory.
    if (size > m_file.size() - m_file.pos())
        damaged(u"Datei abgeschnitten"_s);
    chunk.type = head.at(0);
    chunk.payload = m_file.read(size);
    const QByteArray tail = m_file.read(4);
    if (chunk.payload.size() != static_cast<qsizetype>(size) || tail.size() != 4)
        damaged(u"Datei abgeschnitten"_s);
    quint32 crc = crc32(head.constData(), head.size());
    crc = crc32(chunk.payload.constData(), chunk.payload.size(), crc);
    if (crc != qFromLittleEndian<quint32>(tail.constData()))
        damaged(u"Prüfsumme falsch"_s);
    return true;
}

void BackupFileReader::checkAll()
{
    const auto fail = [this](const QString &reason) { damaged(reason); };
    readHeader();
    Chunk chunk;
    if (!nextChunk(chunk) || chunk.type != 'F')
        damaged(u"Felddefinitionen fehlen"_s);
    {
        ByteReader in(chunk.payload, fail);
        const quint32 count = in.get<quint32>();
        for (quint32 i = 0; i < count; ++i) {
            MemTable::FieldDef def;
            def.name = in.getText();
            if (!fieldTypeOfName(in.getText(), def.type))
                damaged(u"unbekannter Feldtyp"_s);
            def.size = in.get<qint32>();
            def.precision = in.get<qint32>();
            def.required = in.get<quint8>() != 0;
            m_defs.append(def);
        }
        if (!in.atEnd())
            damaged(u"Felddefinitionen beschädigt"_s);
    }
    m_firstRecordChunk = m_file.pos();

    quint64 records = 0;
    quint32 chunks = 0;
    bool ended = false;
    while (nextChunk(chunk)) {
        if (ended)
            damaged(u"Daten nach dem Ende"_s);
        ByteReader in(chunk.payload, fail);
        if (chunk.type == 'R') {
            const quint32 count = in.get<quint32>();
            for (quint32 r = 0; r < count; ++r) {
                for (int f = 0; f < m_defs.size(); ++f)
                    getValue(in, fail);
            }
            records += count;
            ++chunks;
        } else if (chunk.type == 'Z') {
            if (in.get<quint64>() != records || in.get<quint32>() != chunks)
                damaged(u"Datensätze fehlen"_s);
            ended = true;
        } else {
            damaged(u"unbekannter Datenblock"_s);
        }
        if (!in.atEnd())
            damaged(u"Datenblock beschädigt"_s);
    }
    if (!ended)
        damaged(u"Datei abgeschnitten"_s);
    m_file.seek(m_firstRecordChunk);
}

bool BackupFileReader::readChunk(MemTable &table)
{
    const auto fail = [this](const QString &reason) { damaged(reason); };
    Chunk chunk;
    if (!nextChunk(chunk) || chunk.type != 'R')
        return false;
    ByteReader in(chunk.payload, fail);
    const quint32 count = in.get<quint32>();
    QVector<QVariant> values(m_defs.size());
    for (quint32 r = 0; r < count; ++r) {
        for (QVariant &value : values)
            value = getValue(in, fail);
        table.addRecord(values, true);
    }
    return true;
}
