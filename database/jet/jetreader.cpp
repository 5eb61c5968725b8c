#include "database/jet/jetreader.h"

#include "database/jet/jetrow.h"
#include "database/jet/jetstream.h"

#include "database/engines/databaseerror.h"
#include "foundation/textfile.h"

#include <mdbtools.h>

#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Access counts days from 30 December 1899.
const QDate JetEpoch(1899, 12, 30);

// Currency beyond this many ten thousandths has more than 15 digits, more
// than a double keeps exactly.
constexpr qint64 ExactCurrencyLimit = 1000000000000000LL;

struct Kind
{
    int jetType;
    JetKind kind;
    const char *typeName;
};

const Kind Kinds[] = {
    {MDB_BOOL, JetKind::Boolean, "Ja/Nein"},
    {MDB_BYTE, JetKind::Integer, "Byte"},
    {MDB_INT, JetKind::Integer, "Integer"},
    {MDB_LONGINT, JetKind::Integer, "Long Integer"},
    {MDB_MONEY, JetKind::Currency, "Währung"},
    {MDB_FLOAT, JetKind::Float, "Single"},
    {MDB_DOUBLE, JetKind::Float, "Double"},
    {MDB_DATETIME, JetKind::DateTime, "Datum/Uhrzeit"},
    {MDB_BINARY, JetKind::Binary, "Binär"},
    {MDB_TEXT, JetKind::Text, "Text"},
    {MDB_OLE, JetKind::Binary, "OLE-Objekt"},
    {MDB_MEMO, JetKind::Memo, "Memo"},
    {MDB_REPID, JetKind::Guid, "Replikations-ID"},
    {MDB_NUMERIC, JetKind::Unmapped, "Dezimal"},
    {MDB_COMPLEX, JetKind::Unmapped, "Anlage"},
};

JetColumn describe(const MdbColumn *col, bool jet3)
{
    JetColumn column;
    column.name = QString::fromUtf8(col->name);
    column.typeName = QStringLiteral("Typ %1").arg(col->col_type);
    for (const Kind &kind : Kinds) {
        if (kind.jetType == col->col_type) {
            column.kind = kind.kind;
            column.typeName = QString::fromUtf8(kind.typeName);
        }
    }
    // Jet 4 keeps texts as UCS-2, two bytes a character.
    if (column.kind == JetKind::Text)
        column.size = jet3 ? col->col_size : col->col_size / 2;
    else if (column.kind == JetKind::Guid)
        column.size = 38;
    return column;
}

// Jet 4 texts are UCS-2, optionally "compressed": after the mark FF FE, a
// zero byte switches between one byte a character (the high byte zero) and
// two.
QString decodeJet4(const char *data, qsizetype size)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        QString text;
        text.reserve(size);
        bool compressed = true;
        for (qsizetype i = 2; i < size;) {
            if (bytes[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                text.append(QChar(char16_t(bytes[i++])));
            } else if (i + 1 < size) {
                text.append(QChar(char16_t(bytes[i] | (bytes[i + 1] << 8))));
                i += 2;
            } else {
                break;
            }
        }
        return text;
    }
    QString text(size / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    return text;
}

// The double Access shows for a single: the one its shortest decimal text reads as.
double singleAsShown(float value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

// The bytes a fixed value of a type takes; 0 for a variable one.
int fixedWidth(int jetType)
{
    switch (jetType) {
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT:
    case MDB_FLOAT: return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME: return 8;
    case MDB_REPID: return 16;
    default: return 0;
    }
}

// A replication ID as Access shows it: {8-4-4-4-12} hex digits, the first
// three groups little-endian.
QString guidText(const unsigned char *bytes)
{
    QString text = QStringLiteral("{");
    const auto hex = [&](int from, int to, int step) {
        for (int i = from; i != to; i += step)
            text += QStringLiteral("%1").arg(uint(bytes[i]), 2, 16, QChar(u'0')).toUpper();
    };
    hex(3, -1, -1);
    text += u'-';
    hex(5, 3, -1);
    text += u'-';
    hex(7, 5, -1);
    text += u'-';
    hex(8, 10, 1);
    text += u'-';
    hex(10, 16, 1);
    return text + u'}';
}

} // namespace

struct JetReader::Handle
{
    MdbHandle *mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

struct JetReaderTable::State
{
    MdbHandle *mdb = nullptr;
    MdbTableDef *table = nullptr;
    bool jet3 = false;
    QList<JetRowColumn> layout;
    QList<JetRowField> fields;
    // Where libmdb copies the pieces of a memo or OLE value; a page at most.
    QByteArray chunk;
    ~State()
    {
        if (table)
            mdb_free_tabledef(table);
    }
};

JetReader::JetReader(const QString &fileName)
    : m_fileName(fileName), m_handle(std::make_unique<Handle>())
{
    if (!QFile::exists(fileName))
        throw DatabaseError(QStringLiteral("Die Datei \"%1\" gibt es nicht.").arg(fileName));
    m_handle->mdb = mdb_open(QFile::encodeName(fileName).constData(), MDB_NOFLAGS);
    if (!m_handle->mdb || !mdb_read_catalog(m_handle->mdb, MDB_TABLE))
        throw DatabaseError(QStringLiteral("Die Datei \"%1\" ist keine lesbare Access-Datenbank (Jet).").arg(fileName));
}

JetReader::~JetReader() = default;

int JetReader::version() const
{
    return m_handle->mdb->f->jet_version == MDB_VER_JET3 ? 3 : 4;
}

QStringList JetReader::tableNames() const
{
    QStringList names;
    GPtrArray *catalog = m_handle->mdb->catalog;
    for (guint i = 0; i < catalog->len; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            names.append(QString::fromUtf8(entry->object_name));
    }
    return names;
}

std::unique_ptr<JetReaderTable> JetReader::table(const QString &name)
{
    MdbHandle *mdb = m_handle->mdb;
    MdbCatalogEntry *entry = mdb_get_catalogentry_by_name(mdb, name.toUtf8().constData());
    if (!entry || entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
        throw DatabaseError(QStringLiteral("Die Tabelle \"%1\" gibt es in \"%2\" nicht.").arg(name, m_fileName));
    auto state = std::make_unique<JetReaderTable::State>();
    state->mdb = mdb;
    state->jet3 = version() == 3;
    state->table = mdb_read_table(entry);
    if (!state->table || !mdb_read_columns(state->table))
        throw DatabaseError(QStringLiteral("Die Tabelle \"%1\" in \"%2\" kann nicht gelesen werden.").arg(name, m_fileName));
    mdb_rewind_table(state->table);
    for (guint i = 0; i < state->table->num_cols; ++i) {
        const auto *col = static_cast<const MdbColumn *>(g_ptr_array_index(state->table->columns, i));
        JetRowColumn place;
        place.fixed = col->is_fixed;
        place.rowNumber = col->col_num;
        place.varNumber = int(col->var_col_num);
        place.fixedOffset = col->fixed_offset;
        place.fixedSize = col->col_type == MDB_BOOL ? 0 : col->col_size;
        state->layout.append(place);
    }
    state->chunk = QByteArray(MDB_PGSIZE * 2, '\0');
    const QString tableName = QString::fromUtf8(state->table->name);
    return std::unique_ptr<JetReaderTable>(new JetReaderTable(tableName, std::move(state)));
}

JetReaderTable::JetReaderTable(const QString &name, std::unique_ptr<State> state)
    : m_name(name), m_state(std::move(state))
{
    for (guint i = 0; i < m_state->table->num_cols; ++i)
        m_columns.append(describe(static_cast<MdbColumn *>(g_ptr_array_index(m_state->table->columns, i)), m_state->jet3));
    m_row.resize(m_columns.size());
}

JetReaderTable::~JetReaderTable() = default;

qint64 JetReaderTable::rowCount() const
{
    return m_state->table->num_rows;
}

bool JetReaderTable::next()
{
    MdbTableDef *table = m_state->table;
    MdbHandle *mdb = m_state->mdb;
    if (!mdb_fetch_row(table))
        return false;
    // Nothing is bound: libmdb's texts would lose the nulls and cut long
    // memos. The values come raw from the record fetched last, still on the page.
    int start = 0;
    size_t size = 0;
    const auto refuse = [&] {
        return DatabaseError(QStringLiteral("Der Datensatz %1 der Tabelle \"%2\" kann nicht gelesen werden; die Datei ist beschädigt.")
                                 .arg(table->cur_row)
                                 .arg(m_name));
    };
    const QByteArrayView page(mdb->pg_buf, qMin<qsizetype>(mdb->fmt->pg_size, MDB_PGSIZE));
    if (mdb_find_row(mdb, int(table->cur_row) - 1, &start, &size) != 0 || size > size_t(page.size())
        || !CrackJetRow(page, start & 0x1fff, int(size), m_state->jet3, m_state->layout, m_state->fields))
        throw refuse();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const JetRowField &field = m_state->fields.at(i);
        m_row[i] = value(int(i), field.start, field.size, field.isNull);
    }
    return true;
}

QVariant JetReaderTable::value(int column, int start, int size, bool isNull)
{
    MdbHandle *mdb = m_state->mdb;
    auto *col = static_cast<MdbColumn *>(g_ptr_array_index(m_state->table->columns, column));
    // A yes/no column keeps its value in the null mask: never null.
    if (col->col_type == MDB_BOOL)
        return QVariant(!isNull);
    if (isNull)
        return QVariant();
    unsigned char *page = mdb->pg_buf;
    const auto *data = reinterpret_cast<const char *>(page + start);
    const auto refuse = [&](const QString &why) {
        return DatabaseError(QStringLiteral("Der Wert des Feldes \"%1\" in der Tabelle \"%2\" %3.")
                                 .arg(QString::fromUtf8(col->name), m_name, why));
    };
    // CrackJetRow kept the value on the page; a fixed one needs its width.
    if (size < fixedWidth(col->col_type))
        throw refuse(QStringLiteral("kann nicht gelesen werden; die Datei ist beschädigt"));
    switch (col->col_type) {
    case MDB_BYTE:
        return QVariant(qint64(mdb_get_byte(page, start)));
    case MDB_INT:
        return QVariant(qint64(qint16(mdb_get_int16(page, start))));
    case MDB_LONGINT:
        return QVariant(qint64(qint32(mdb_get_int32(page, start))));
    case MDB_FLOAT:
        return QVariant(singleAsShown(mdb_get_single(page, start)));
    case MDB_DOUBLE:
        return QVariant(mdb_get_double(page, start));
    case MDB_MONEY: {
        const qint64 tenThousandths = qFromLittleEndian<qint64>(data);
        if (tenThousandths >= ExactCurrencyLimit || tenThousandths <= -ExactCurrencyLimit)
            throw refuse(QStringLiteral("hat mehr Stellen, als die Datenbank genau halten kann"));
        return QVariant(double(tenThousandths) / 10000.0);
    }
    case MDB_DATETIME: {
        // Whole days before the point, the time of day after it; before
        // 1899 the days count back and the time still counts forward.
        const double stamp = mdb_get_double(page, start);
        if (!std::isfinite(stamp) || std::fabs(stamp) > 3000000.0)
            throw refuse(QStringLiteral("ist kein gültiges Datum"));
        const double days = std::trunc(stamp);
        qint64 seconds = std::llround(std::fabs(stamp - days) * 86400.0);
        QDate date = JetEpoch.addDays(qint64(days));
        if (seconds == 86400) {
            date = date.addDays(1);
            seconds = 0;
        }
        if (date.year() < 1 || date.year() > 9999)
            throw refuse(QStringLiteral("liegt außerhalb der Jahre 1 bis 9999"));
        const QTime time = QTime(0, 0).addSecs(int(seconds));
        // A time that a change to summer time skips still is the time the file holds.
        const QDateTime local(date, time);
        return QVariant(local.isValid() ? local : QDateTime(date, time, Qt::UTC));
    }
    case MDB_TEXT:
        return QVariant(m_state->jet3 ? DecodeWindows1252(QByteArray(data, size)) : decodeJet4(data, size));
    case MDB_BINARY:
        return QVariant(QByteArray(data, size));
    case MDB_REPID:
        return QVariant(guidText(page + start));
    case MDB_MEMO:
    case MDB_OLE: {
        if (size < MDB_MEMO_OVERHEAD)
            throw refuse(QStringLiteral("kann nicht gelesen werden"));
        const quint32 declared = qFromLittleEndian<quint32>(data) & 0x3FFFFFFF;
        // libmdb takes the value's head from the bound buffer and copies the
        // pieces there; the head is on the page that the read swaps out.
        col->cur_value_start = start;
        col->cur_value_len = size;
        memcpy(m_state->chunk.data(), data, MDB_MEMO_OVERHEAD);
        col->bind_ptr = m_state->chunk.data();
        size_t length = 0;
        void *bytes = mdb_ole_read_full(mdb, col, &length);
        col->bind_ptr = nullptr;
        const QByteArray raw(static_cast<const char *>(bytes), qsizetype(length));
        free(bytes);
        if (raw.size() != qsizetype(declared))
            throw refuse(QStringLiteral("ist unvollständig (%1 von %2 Bytes lesbar)").arg(raw.size()).arg(declared));
        if (col->col_type == MDB_OLE)
            return QVariant(raw);
        return QVariant(m_state->jet3 ? DecodeWindows1252(raw) : decodeJet4(raw.constData(), raw.size()));
    }
    default:
        throw refuse(QStringLiteral("hat den Typ %1, den das Programm nicht übernehmen kann").arg(m_columns.at(column).typeName));
    }
}

int RunJetReader(const QStringList &arguments, QIODevice &out)
{
    QDataStream stream(&out);
    // Each message goes as one block, so that the reading side knows when it has it whole.
    const auto send = [&](JetMessage tag, const auto &...values) {
        QByteArray message;
        QDataStream body(&message, QIODevice::WriteOnly);
        body.setVersion(JetStreamVersion);
        body << tag;
        ((body << values), ...);
        stream << message;
    };
    stream.setVersion(JetStreamVersion);
    if (arguments.size() < 1 || arguments.size() > 2) {
        send(JetMessage::Failure, QStringLiteral("Aufruf: velmora-jetread DATEI [TABELLE]"));
        return 2;
    }
    try {
        JetReader reader(arguments.at(0));
        if (arguments.size() == 1) {
            send(JetMessage::Catalog, qint32(reader.version()), reader.tableNames());
            return 0;
        }
        const std::unique_ptr<JetReaderTable> table = reader.table(arguments.at(1));
        send(JetMessage::Table, table->name(), table->rowCount(), table->columns());
        while (table->next())
            send(JetMessage::Row, table->row());
        send(JetMessage::End);
    } catch (const DatabaseError &error) {
        send(JetMessage::Failure, error.message());
        return 1;
    }
    return 0;
}
