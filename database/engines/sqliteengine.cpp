#include "database/engines/sqliteengine.h"

#include "database/engines/jetheader.h"
#include "database/engines/jetsyntax.h"
#include "database/engines/rawtext.h"
#include "database/engines/sqlitefunctions.h"
#include "database/filter/textmatch.h"
#include "foundation/texts.h"
#include "foundation/systemtexts.h"

#include <QDate>
#include <QHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTime>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QUrl>
#include <QVector>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

// Prepared statements of one open connection kept for their next use: a
// table that adds, reads or pages through many records runs the same few
// statements over and over, and preparing them costs more than running them.
class SqliteStatementCache
{
public:
    explicit SqliteStatementCache(sqlite3 *db) : m_db(db) {}
    ~SqliteStatementCache()
    {
        for (sqlite3_stmt *statement : std::as_const(m_idle))
            sqlite3_finalize(statement);
    }
    SqliteStatementCache(const SqliteStatementCache &) = delete;
    SqliteStatementCache &operator=(const SqliteStatementCache &) = delete;

    // A statement prepared earlier for exactly this text, or null.
    sqlite3_stmt *take(const QByteArray &sql) { return m_idle.take(sql); }

    void giveBack(const QByteArray &sql, sqlite3_stmt *statement)
    {
        // Reset ends the statement's read, so a kept statement holds no lock.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (sql.isEmpty() || m_idle.contains(sql) || m_idle.size() >= Capacity) {
            sqlite3_finalize(statement);
            return;
        }
        m_idle.insert(sql, statement);
    }

private:
    static constexpr int Capacity = 64;
    sqlite3 *m_db;
    QHash<QByteArray, sqlite3_stmt *> m_idle;
};

namespace {

// Hands a prepared statement back to the connection's cache, or ends it
// when it came from no cache or the connection has closed since.
struct StatementDeleter
{
    std::weak_ptr<SqliteStatementCache> cache;
    QByteArray sql;

    void operator()(sqlite3_stmt *statement) const
    {
        if (const std::shared_ptr<SqliteStatementCache> owner = cache.lock())
            owner->giveBack(sql, statement);
        else
            sqlite3_finalize(statement);
    }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

QString sqliteMessage(sqlite3 *db)
{
    return SystemTextInGerman(QString::fromUtf8(sqlite3_errmsg(db)));
}

// The ISO text SQLite keeps for a date, time or stamp. Written by hand:
// QDateTime::toString would cost more than the insert of a whole record.
// The ISO text of a date, time or both into out (24 bytes), its end; null
// for a year beyond four digits, which goes as Qt writes it.
char *putIsoText(char *out, const QVariant &value)
{
    const int type = value.typeId();
    const QDateTime stamp = type == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
    const QDate date = type == QMetaType::QDate ? value.toDate() : stamp.date();
    const QTime time = type == QMetaType::QTime ? value.toTime() : stamp.time();
    if (type != QMetaType::QTime) {
        int year = 0;
        int month = 0;
        int day = 0;
        date.getDate(&year, &month, &day);
        if (year < 1 || year > 9999)
            return nullptr;
        out = PutDigits(out, year, 4);
        *out++ = '-';
        out = PutDigits(out, month, 2);
        *out++ = '-';
        out = PutDigits(out, day, 2);
        if (type == QMetaType::QDate)
            return out;
        *out++ = ' ';
    }
    out = PutDigits(out, time.hour(), 2);
    *out++ = ':';
    out = PutDigits(out, time.minute(), 2);
    *out++ = ':';
    out = PutDigits(out, time.second(), 2);
    if (time.msec()) {
        *out++ = '.';
        out = PutDigits(out, time.msec(), 3);
    }
    return out;
}

constexpr qsizetype IsoTextSpace = 24;

bool isDateOrTime(int type)
{
    return type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime;
}

// Binds value; texts and bytes are copied by SQLite when copy is set, else
// they must outlive the run of the statement.
int bindValue(sqlite3_stmt *statement, int index, const QVariant &value, bool copy)
{
    const sqlite3_destructor_type keep = copy ? SQLITE_TRANSIENT : SQLITE_STATIC;
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    if (value.typeId() == qMetaTypeId<RawText>()) {
        const QByteArray &bytes = static_cast<const RawText *>(value.constData())->bytes;
        return sqlite3_bind_text64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), keep, SQLITE_UTF8);
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return sqlite3_bind_double(statement, index, double(number));
        return sqlite3_bind_int64(statement, index, qint64(number));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob64(statement, index, bytes->constData(), sqlite3_uint64(bytes->size()), keep);
    }
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: {
        char text[IsoTextSpace];
        const char *end = putIsoText(text, value);
        if (!end) {
            const QByteArray written = value.toString().toUtf8();
            return sqlite3_bind_text64(statement, index, written.constData(), sqlite3_uint64(written.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        return sqlite3_bind_text64(statement, index, text, sqlite3_uint64(end - text), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    case QMetaType::QString: {
        const auto *text = static_cast<const QString *>(value.constData());
        return sqlite3_bind_text16(statement, index, text->utf16(), int(text->size() * 2), keep);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

// One column's value read through its sqlite3_value, which costs less than
// a call per property on the statement.
QVariant columnValue(sqlite3_stmt *statement, int column)
{
    sqlite3_value *value = sqlite3_column_value(statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const QByteArrayView text(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
        if (!text.isValidUtf8())
            return RawTextValue(text.toByteArray());
        return QVariant(QString::fromUtf8(text));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_value_blob(value));
        return QVariant(QByteArray(data, sqlite3_value_bytes(value)));
    }
    default:
        return QVariant();
    }
}

bool hasAutoIncrement(const QString &createSql)
{
    return createSql.contains(QStringLiteral("autoincrement"), Qt::CaseInsensitive);
}

[[noreturn]] void failOn(sqlite3 *db, const QString &fileName, const QString &what)
{
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_READONLY)
        throw DatabaseError(Engine::readOnlyMessage(fileName));
    const QString reason = code == SQLITE_BUSY
        ? QStringLiteral("Die Datenbank ist von einem anderen Programm gesperrt.")
        : sqliteMessage(db);
    const int extended = sqlite3_extended_errcode(db);
    const bool duplicate = extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY;
    throw DatabaseError(QStringLiteral("%1 (%2): %3").arg(what, fileName, reason),
                        duplicate ? DatabaseError::Kind::DuplicateKey : DatabaseError::Kind::General);
}

// Whether this program may write the file and create the journal or the
// write-ahead log beside it. access() answers for the real user, root
// included, and says no on a read-only file system.
bool writable(const QFileInfo &file)
{
    return ::access(QFile::encodeName(file.absoluteFilePath()).constData(), W_OK) == 0
           && ::access(QFile::encodeName(file.absolutePath()).constData(), W_OK) == 0;
}

// Binds the parameters of statement from params[bound] on and runs it to
// its end; returns the index of the next parameter not bound. nulls, when
// given, marks the slots that still hold the null of the run before (a reset
// keeps bindings), which need not be bound again; it is kept up to date.
int runStatement(sqlite3_stmt *statement, const QVariantList &params, int bound, const QString &fileName,
                 std::vector<bool> *nulls = nullptr)
{
    sqlite3 *db = sqlite3_db_handle(statement);
    const int count = sqlite3_bind_parameter_count(statement);
    if (bound + count > params.size())
        throw DatabaseError(QStringLiteral("Der Anweisung fehlen Parameterwerte."));
    // Texts go in as UTF-8 from one buffer that lives until the next run:
    // SQLite's own conversion from UTF-16 costs an allocation per value.
    QStringEncoder utf8(QStringEncoder::Utf8);
    qsizetype space = 0;
    for (int i = bound; i < bound + count; ++i) {
        const int type = params.at(i).typeId();
        if (type == QMetaType::QString)
            space += utf8.requiredSpace(static_cast<const QString *>(params.at(i).constData())->size());
        else if (isDateOrTime(type))
            space += IsoTextSpace;
    }
    thread_local QByteArray texts;
    if (texts.size() < space)
        texts.resize(space);
    char *out = texts.data();
    if (nulls)
        nulls->resize(size_t(count) + 1, false);
    for (int i = 1; i <= count; ++i) {
        const QVariant &value = params.at(bound++);
        int rc = SQLITE_OK;
        bool null = false;
        if (value.typeId() == QMetaType::QString) {
            char *end = utf8.appendToBuffer(out, *static_cast<const QString *>(value.constData()));
            rc = sqlite3_bind_text64(statement, i, out, sqlite3_uint64(end - out), SQLITE_STATIC, SQLITE_UTF8);
            out = end;
        } else if (char *end = isDateOrTime(value.typeId()) ? putIsoText(out, value) : nullptr) {
            rc = sqlite3_bind_text64(statement, i, out, sqlite3_uint64(end - out), SQLITE_STATIC, SQLITE_UTF8);
            out = end;
        } else {
            null = !value.isValid() || value.isNull();
            if (null && nulls && (*nulls)[size_t(i)])
                continue;
            // The parameters outlive the run, so SQLite need not copy them.
            rc = bindValue(statement, i, value, false);
        }
        if (rc != SQLITE_OK)
            failOn(db, fileName, QStringLiteral("Ein Parameterwert kann nicht übergeben werden"));
        if (nulls)
            (*nulls)[size_t(i)] = null;
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE)
        failOn(db, fileName, QStringLiteral("Die Anweisung kann nicht ausgeführt werden"));
    return bound;
}

// One statement kept prepared across runs; it goes back to the connection's
// cache when done with.
class SqliteStatement final : public Statement
{
public:
    SqliteStatement(StatementPtr statement, const QString &fileName)
        : m_statement(std::move(statement)), m_fileName(fileName)
    {
    }

    qint64 exec(const QVariantList &params) override
    {
        if (m_statement.get_deleter().cache.expired())
            throw DatabaseError(QStringLiteral("Die Datenbank \"%1\" ist nicht geöffnet.").arg(m_fileName));
        sqlite3_stmt *raw = m_statement.get();
        // Checked before the run: a refused statement must have written nothing.
        if (sqlite3_bind_parameter_count(raw) < params.size())
            throw DatabaseError(QStringLiteral("Die Anweisung hat weniger Parameter als Werte übergeben wurden."));
        sqlite3_reset(raw);
        runStatement(raw, params, 0, m_fileName, &m_nulls);
        sqlite3_reset(raw);
        return sqlite3_changes64(sqlite3_db_handle(raw));
    }

private:
    StatementPtr m_statement;
    QString m_fileName;
    // An import's empty fields stay empty record after record.
    std::vector<bool> m_nulls;
};

// The statement of sql, kept from its last use or prepared now; null when
// sql holds none or several.
StatementPtr singleStatement(sqlite3 *db, const std::shared_ptr<SqliteStatementCache> &cache, const QString &sql,
                             const QString &fileName, const QString &failure)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = cache->take(text);
    if (!raw) {
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, &tail) != SQLITE_OK)
            failOn(db, fileName, failure);
        if (!raw || !QByteArray(tail).trimmed().isEmpty()) {
            sqlite3_finalize(raw);
            return StatementPtr(nullptr, StatementDeleter{});
        }
    }
    return StatementPtr(raw, StatementDeleter{cache, text});
}

} // namespace

// How long a connection waits for another's lock. SQLite's own timeout
// counts from the first try, so a writer that commits and starts again at
// once (an import) starves every other writer; here the wait goes on as long
// as the file changes, and only a lock held without progress gives up.
struct BusyWait
{
    BusyWait(const QString &fileName, int timeout)
        : files{QFile::encodeName(fileName), QFile::encodeName(fileName + QStringLiteral("-wal"))},
          timeout(timeout)
    {
    }

    // Size and change time of the file and its log: they move with every commit.
    QVector<qint64> state() const
    {
        QVector<qint64> values;
        for (const QByteArray &file : files) {
            struct stat info {};
            if (::stat(file.constData(), &info) == 0)
                values << qint64(info.st_size) << qint64(info.st_mtim.tv_sec) << qint64(info.st_mtim.tv_nsec);
            else
                values << -1 << -1 << -1;
        }
        return values;
    }

    QByteArray files[2];
    int timeout;
    QVector<qint64> seen;
    QElapsedTimer sinceProgress;
};

namespace {

int waitWhileOthersWrite(void *data, int attempt)
{
    auto *wait = static_cast<BusyWait *>(data);
    const QVector<qint64> now = wait->state();
    if (attempt == 0 || now != wait->seen) {
        wait->seen = now;
        wait->sinceProgress.start();
    } else if (wait->sinceProgress.elapsed() > wait->timeout) {
        return 0;
    }
    // Short, uneven steps let the waiting writers take a lock just handed
    // over in turn, not all at once.
    std::this_thread::sleep_for(std::chrono::microseconds(200 + QRandomGenerator::global()->bounded(1300)));
    return 1;
}

StoredCell storedCellOf(sqlite3_stmt *statement, int column)
{
    sqlite3_value *value = sqlite3_column_value(statement, column);
    StoredCell cell;
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        cell.kind = StoredCell::Kind::Null;
        break;
    case SQLITE_INTEGER:
        cell.kind = StoredCell::Kind::Integer;
        cell.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        cell.kind = StoredCell::Kind::Real;
        cell.real = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT:
        cell.kind = StoredCell::Kind::Text;
        cell.text = QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
        break;
    default:
        break;
    }
    return cell;
}

class SqliteCursor final : public Cursor
{
public:
    SqliteCursor(sqlite3 *db, StatementPtr statement, QString source)
        : m_db(db), m_statement(std::move(statement)), m_source(std::move(source))
    {
    }

    int columnCount() const override { return sqlite3_column_count(m_statement.get()); }

    QList<ColumnInfo> columns() const override
    {
        QList<ColumnInfo> infos;
        sqlite3_stmt *statement = m_statement.get();
        const int count = columnCount();
        for (int i = 0; i < count; ++i) {
            ColumnInfo info = JetSyntax::declaredColumn(QString::fromUtf8(sqlite3_column_name(statement, i)),
                                                        QString::fromUtf8(sqlite3_column_decltype(statement, i)));
            const char *table = sqlite3_column_table_name(statement, i);
            const char *origin = sqlite3_column_origin_name(statement, i);
            int notNull = 0;
            int primaryKey = 0;
            int autoIncrement = 0;
            if (table && origin
                && sqlite3_table_column_metadata(m_db, sqlite3_column_database_name(statement, i), table, origin,
                                                 nullptr, nullptr, &notNull, &primaryKey, &autoIncrement)
                    == SQLITE_OK) {
                info.notNull = notNull;
                info.primaryKey = primaryKey;
                info.autoIncrement = autoIncrement;
            }
            infos.append(info);
        }
        return infos;
    }

    StoredCell storedCell(int column) const override { return storedCellOf(m_statement.get(), column); }

    void storedCells(int first, int count, StoredCell *cells) const override
    {
        for (int i = 0; i < count; ++i)
            cells[i] = storedCellOf(m_statement.get(), first + i);
    }

    bool next() override
    {
        if (m_atEnd)
            return false;
        const int rc = sqlite3_step(m_statement.get());
        if (rc == SQLITE_ROW)
            return true;
        m_atEnd = true;
        if (rc != SQLITE_DONE)
            throw DatabaseError(QStringLiteral("Datensätze können nicht gelesen werden (%1): %2")
                                    .arg(m_source, sqliteMessage(m_db)));
        return false;
    }

    QVariant value(int column) const override { return columnValue(m_statement.get(), column); }

private:
    sqlite3 *m_db;
    StatementPtr m_statement;
    QString m_source;
    bool m_atEnd = false;
};

} // namespace

SqliteEngine::SqliteEngine(const QString &fileName, OpenMode mode)
    : m_fileName(fileName), m_mode(mode)
{
}

SqliteEngine::~SqliteEngine()
{
    close();
}

void SqliteEngine::open()
{
    if (m_db)
        return;
    const QFileInfo info(m_fileName);
    if (info.exists() && IsJetFile(m_fileName))
        throw DatabaseError(QStringLiteral("Die Datei \"%1\" ist eine Access-Datenbank (Jet) und kann nicht "
                                           "geöffnet werden. Bitte die Daten exportieren und in eine neue "
                                           "Datenbank einlesen.")
                                .arg(m_fileName));
    if (!info.exists() && m_mode == OpenMode::ExistingFile)
        throw DatabaseError(QStringLiteral("Die Datenbank \"%1\" wurde nicht gefunden.").arg(m_fileName));

    // A database the user may only read is opened for reading; changes are
    // refused with readOnlyMessage().
    m_readOnly = info.exists() && !writable(info);
    int flags = m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (m_mode == OpenMode::CreateFile && !m_readOnly)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *db = connect(QFile::encodeName(m_fileName), flags);
    // The first statement reads the header: a file that is no database fails here.
    // A write-ahead log lets readers go on while another program writes and
    // survives a crash mid-write.
    const char *const firstStatement = m_readOnly ? "select count(*) from sqlite_master" : "pragma journal_mode = wal";
    int rc = sqlite3_exec(db, firstStatement, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && m_readOnly && !QFileInfo::exists(m_fileName + QStringLiteral("-wal"))) {
        // Reading a database kept with a write-ahead log needs its index file
        // beside it, which a read-only folder cannot take. With no log there,
        // nobody is writing, so the file is read as it stands.
        sqlite3_close_v2(db);
        db = connect(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded() + "?immutable=1",
                     flags | SQLITE_OPEN_URI);
        rc = sqlite3_exec(db, firstStatement, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const int code = sqlite3_errcode(db) & 0xff;
        const QString message = sqliteMessage(db);
        sqlite3_close_v2(db);
        if (code == SQLITE_NOTADB)
            throw DatabaseError(QStringLiteral("Die Datei \"%1\" ist keine Datenbank.").arg(m_fileName));
        throw DatabaseError(
            QStringLiteral("Die Datenbank \"%1\" kann nicht geöffnet werden: %2").arg(m_fileName, message));
    }
    if (m_exclusive)
        sqlite3_exec(db, "pragma locking_mode = exclusive", nullptr, nullptr, nullptr);
    registerSqliteFilterFunctions(db);
    m_db = db;
    m_statements = std::make_shared<SqliteStatementCache>(db);
}

void SqliteEngine::close()
{
    if (!m_db)
        return;
    // Cursors still alive keep the connection until they are gone; their
    // statements end with them instead of going back to a cache.
    m_statements.reset();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

sqlite3 *SqliteEngine::connect(const QByteArray &name, int flags)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? sqliteMessage(db) : SystemTextInGerman(QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        throw DatabaseError(
            QStringLiteral("Die Datenbank \"%1\" kann nicht geöffnet werden: %2").arg(m_fileName, message));
    }
    m_busy = std::make_unique<BusyWait>(m_fileName, m_busyTimeout);
    sqlite3_busy_handler(db, waitWhileOthersWrite, m_busy.get());
    sqlite3_extended_result_codes(db, 1);
    return db;
}

sqlite3 *SqliteEngine::checkedHandle() const
{
    if (!m_db)
        throw DatabaseError(QStringLiteral("Die Datenbank \"%1\" ist nicht geöffnet.").arg(m_fileName));
    return m_db;
}

void SqliteEngine::fail(const QString &what) const
{
    failOn(m_db, m_fileName, what);
}

qint64 SqliteEngine::exec(const QString &sql, const QVariantList &params)
{
    checkedHandle();
    if (const std::optional<JetSyntax::PrimaryIndex> index = JetSyntax::parsePrimaryIndex(sql)) {
        if (!params.isEmpty())
            throw DatabaseError(QStringLiteral("Eine Indexanweisung nimmt keine Parameter."));
        addPrimaryKey(index->name, index->table, index->fields);
        return 0;
    }
    return execPlain(JetSyntax::adaptCreateTable(sql), params);
}

qint64 SqliteEngine::execPlain(const QString &sql, const QVariantList &params)
{
    sqlite3 *db = checkedHandle();
    const QByteArray text = sql.toUtf8();
    const char *rest = text.constData();
    const char *end = rest + text.size();
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    int bound = 0;
    while (rest < end) {
        // A text of one statement is kept prepared for the next time.
        sqlite3_stmt *raw = rest == text.constData() ? m_statements->take(text) : nullptr;
        const char *tail = end;
        if (!raw && sqlite3_prepare_v2(db, rest, int(end - rest), &raw, &tail) != SQLITE_OK)
            fail(QStringLiteral("Die Anweisung ist fehlerhaft"));
        const bool whole = rest == text.constData() && tail == end;
        rest = tail;
        if (!raw)
            continue;    // only blanks or a comment were left
        StatementPtr statement(raw, whole ? StatementDeleter{m_statements, text} : StatementDeleter{});
        bound = runStatement(raw, params, bound, m_fileName);
    }
    if (bound != params.size())
        throw DatabaseError(QStringLiteral("Die Anweisung hat weniger Parameter als Werte übergeben wurden."));
    return qint64(sqlite3_total_changes64(db) - before);
}

std::unique_ptr<Statement> SqliteEngine::prepare(const QString &sql)
{
    // Statements written for Access are adapted on every run, and several
    // statements in one text run one after the other.
    if (JetSyntax::parsePrimaryIndex(sql) || JetSyntax::adaptCreateTable(sql) != sql)
        return Engine::prepare(sql);
    StatementPtr statement =
        singleStatement(checkedHandle(), m_statements, sql, m_fileName, QStringLiteral("Die Anweisung ist fehlerhaft"));
    if (!statement)
        return Engine::prepare(sql);
    return std::make_unique<SqliteStatement>(std::move(statement), m_fileName);
}

std::unique_ptr<Cursor> SqliteEngine::query(const QString &sql, const QVariantList &params)
{
    sqlite3 *db = checkedHandle();
    StatementPtr statement = singleStatement(db, m_statements, sql, m_fileName, QStringLiteral("Die Abfrage ist fehlerhaft"));
    if (!statement)
        throw DatabaseError(QStringLiteral("Eine Abfrage muss genau eine Anweisung enthalten."));
    sqlite3_stmt *raw = statement.get();
    if (sqlite3_bind_parameter_count(raw) != params.size())
        throw DatabaseError(QStringLiteral("Die Anzahl der Parameterwerte passt nicht zur Abfrage."));
    for (int i = 0; i < params.size(); ++i) {
        if (bindValue(raw, i + 1, params.at(i), true) != SQLITE_OK)
            fail(QStringLiteral("Ein Parameterwert kann nicht übergeben werden"));
    }
    return std::make_unique<SqliteCursor>(db, std::move(statement), m_fileName);
}

QVariant SqliteEngine::lastInsertId()
{
    return QVariant(qint64(sqlite3_last_insert_rowid(checkedHandle())));
}

QStringList SqliteEngine::tableNames()
{
    QStringList names;
    const std::unique_ptr<Cursor> cursor = query(QStringLiteral(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape '\\'"));
    while (cursor->next())
        names.append(cursor->value(0).toString());
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QList<ColumnInfo> SqliteEngine::columns(const QString &table)
{
    QString createSql;
    {
        const std::unique_ptr<Cursor> master = query(
            QStringLiteral("select sql from sqlite_master where type = 'table' and name = ? collate nocase"),
            {table});
        if (master->next())
            createSql = master->value(0).toString();
    }
    QList<ColumnInfo> infos;
    const std::unique_ptr<Cursor> cursor =
        query(QStringLiteral("select name, type, \"notnull\", pk, dflt_value is not null from pragma_table_info(?)"),
              {table});
    int keyColumns = 0;
    while (cursor->next()) {
        ColumnInfo info = JetSyntax::declaredColumn(cursor->value(0).toString(), cursor->value(1).toString());
        info.notNull = cursor->value(2).toLongLong() != 0;
        info.keyPosition = int(cursor->value(3).toLongLong());
        info.primaryKey = info.keyPosition != 0;
        info.hasDefault = cursor->value(4).toLongLong() != 0;
        if (info.primaryKey)
            ++keyColumns;
        infos.append(info);
    }
    // Only a single integer primary key can carry SQLite's auto-increment.
    if (keyColumns == 1 && hasAutoIncrement(createSql)) {
        for (ColumnInfo &info : infos) {
            if (info.primaryKey && info.declaredType == u"integer")
                info.autoIncrement = true;
        }
    }
    return infos;
}

void SqliteEngine::addPrimaryKey(const QString &indexName, const QString &table, const QStringList &fields)
{
    const QList<ColumnInfo> infos = columns(table);
    if (infos.isEmpty())
        throw DatabaseError(QStringLiteral("Die Tabelle \"%1\" gibt es nicht.").arg(table));
    QStringList names;
    for (const ColumnInfo &info : infos)
        names.append(info.name);
    const QStringList existingKey = primaryKey(table);
    for (const QString &field : fields) {
        if (!names.contains(field, Qt::CaseInsensitive))
            throw DatabaseError(QStringLiteral("Das Feld \"%1\" gibt es in der Tabelle \"%2\" nicht.").arg(field, table));
    }
    if (!existingKey.isEmpty()) {
        if (existingKey.join(u',').compare(fields.join(u','), Qt::CaseInsensitive) == 0)
            return;
        throw DatabaseError(QStringLiteral("Die Tabelle \"%1\" hat bereits einen Primärschlüssel.").arg(table));
    }

    QString realName;
    QString createSql;
    {
        const std::unique_ptr<Cursor> master = query(
            QStringLiteral("select name, sql from sqlite_master where type = 'table' and name = ? collate nocase"),
            {table});
        master->next();
        realName = master->value(0).toString();
        createSql = master->value(1).toString();
    }
    QStringList dependents;
    {
        const std::unique_ptr<Cursor> master = query(
            QStringLiteral("select sql from sqlite_master where type in ('index', 'trigger') and tbl_name = ? "
                           "and sql is not null order by rowid"),
            {realName});
        while (master->next())
            dependents.append(master->value(0).toString());
    }
    qsizetype close = createSql.lastIndexOf(u')');
    while (close > 0 && createSql.at(close - 1).isSpace())
        --close;
    if (close <= 0)
        throw DatabaseError(QStringLiteral("Die Tabelle \"%1\" kann keinen Primärschlüssel erhalten.").arg(table));
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(quoteName(field));
    const QString keyedSql = createSql.left(close) + QStringLiteral(",\r\n constraint ") + quoteName(indexName)
        + QStringLiteral(" primary key (") + quoted.join(u',') + u')' + createSql.mid(close);

    // SQLite cannot add a key to a table: the table is rebuilt with it, its
    // rows, indexes and triggers kept, all or nothing.
    const QString parked = quoteName(realName + QStringLiteral("__rekey"));
    execPlain(QStringLiteral("savepoint velmora_rekey"), {});
    try {
        execPlain(QStringLiteral("alter table ") + quoteName(realName) + QStringLiteral(" rename to ") + parked, {});
        execPlain(keyedSql, {});
        execPlain(QStringLiteral("insert into ") + quoteName(realName) + QStringLiteral(" select * from ") + parked,
                  {});
        execPlain(QStringLiteral("drop table ") + parked, {});
        for (const QString &statement : std::as_const(dependents))
            execPlain(statement, {});
        execPlain(QStringLiteral("release velmora_rekey"), {});
    } catch (const DatabaseError &) {
        sqlite3_exec(m_db, "rollback to velmora_rekey; release velmora_rekey", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteEngine::beginTransaction()
{
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Es läuft bereits eine Transaktion."));
    // Taking the write lock at the start waits for another program's writer
    // instead of failing half-way through.
    execPlain(QStringLiteral("begin immediate"), {});
}

void SqliteEngine::commit()
{
    execPlain(QStringLiteral("commit"), {});
}

void SqliteEngine::rollback()
{
    execPlain(QStringLiteral("rollback"), {});
}

bool SqliteEngine::inTransaction() const
{
    return sqlite3_get_autocommit(checkedHandle()) == 0;
}

void SqliteEngine::setBulkWrite(bool bulk)
{
    sqlite3 *db = checkedHandle();
    if (bulk == m_bulkWrite || m_readOnly)
        return;
    if (bulk) {
        const std::unique_ptr<Cursor> mode = query(QStringLiteral("pragma journal_mode"));
        // Without the log, a commit not synced could leave a damaged file.
        if (!mode->next() || mode->value(0).toString().compare(u"wal", Qt::CaseInsensitive) != 0)
            return;
        m_syncSetting.clear();
        for (const char *setting : {"synchronous", "wal_autocheckpoint"}) {
            const std::unique_ptr<Cursor> value = query(QStringLiteral("pragma ") + QLatin1String(setting));
            if (!value->next())
                return;
            m_syncSetting += QByteArray("pragma ") + setting + " = " + value->value(0).toString().toLatin1() + ';';
        }
    }
    m_bulkWrite = bulk;
    // A checkpoint syncs the disk twice; the log may grow to 64 MB instead of 4 meanwhile.
    const QByteArray statements = bulk ? QByteArrayLiteral("pragma synchronous = normal; pragma wal_autocheckpoint = 16384")
                                       : m_syncSetting;
    if (sqlite3_exec(db, statements.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("Die Schreibweise kann nicht umgestellt werden"));
    // The checkpoint syncs the log and then the file: what the batches wrote is on the disk.
    if (!bulk && sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK
        && (sqlite3_errcode(db) & 0xff) != SQLITE_BUSY)
        fail(QStringLiteral("Die Datenbank kann nicht auf die Platte geschrieben werden"));
}

QString SqliteEngine::foldExpression(const QString &expr) const
{
    return QStringLiteral("velmora_fold(") + expr + u')';
}

QString SqliteEngine::caseBlindCandidates(const QString &column, const QString &text, bool prefix,
                                          QVariantList &parameters) const
{
    // NOCASE is blind to the case of A to Z alone; the spellings of the
    // other letters make up for it. Eight ranges still cost a few lookups.
    constexpr int Spellings = 8;
    bool whole = false;
    const QStringList spellings = TextMatch::caseSpellings(text, Spellings, whole);
    if (spellings.constFirst().isEmpty())
        return {};
    const QString nocase = column + QLatin1String(" COLLATE NOCASE");
    QStringList terms;
    QVariantList values;
    for (const QString &spelling : spellings) {
        if (whole && !prefix) {
            terms.append(nocase + QLatin1String(" = ?"));
            values.append(spelling);
            continue;
        }
        // The texts that begin with the spelling lie between it and the
        // spelling with its last character raised by one.
        const char16_t last = spelling.back().unicode();
        if (QChar::isSurrogate(last) || QChar::isSurrogate(char16_t(last + 1)) || last == 0xFFFF)
            return {};
        QString bound = spelling;
        bound.back() = QChar(char16_t(last + 1));
        terms.append(u'(' + nocase + QLatin1String(" >= ? AND ") + nocase + QLatin1String(" < ?)"));
        values.append(spelling);
        values.append(bound);
    }
    parameters.append(values);
    return u'(' + terms.join(QLatin1String(" OR ")) + u')';
}

QString SqliteEngine::sortExpression(const QString &expr) const
{
    return QStringLiteral("velmora_sortkey(") + expr + u')';
}
