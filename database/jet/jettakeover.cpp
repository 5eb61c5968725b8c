#include "database/jet/jettakeover.h"

#include "database/adolib/adolib.h"
#include "database/engines/jetheader.h"
#include "database/engines/sqliteengine.h"
#include "database/jet/jetfile.h"
#include "foundation/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <unistd.h>

#include <cstdio>

namespace {

const char *const SqliteCompanions[] = {"", "-wal", "-shm", "-journal"};

QString temporaryName(const QString &file)
{
    return file + QStringLiteral(".neu");
}

void removeDatabaseFiles(const QString &file)
{
    for (const char *suffix : SqliteCompanions)
        QFile::remove(file + QString::fromLatin1(suffix));
}

// Writes what the system holds of a file or a folder to the disk.
bool flushToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

bool sameBytes(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        if (a.read(1 << 20) != b.read(1 << 20))
            return false;
    }
    return true;
}

// The same file under two names, as a take-over stopped between its last
// two steps leaves it, or a copy of the same bytes.
bool sameFile(const QString &first, const QString &second)
{
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(first).constData(), &a) != 0 || ::stat(QFile::encodeName(second).constData(), &b) != 0)
        return false;
    return (a.st_dev == b.st_dev && a.st_ino == b.st_ino) || sameBytes(first, second);
}

// Gives the Jet file "file" its second name "original" for good: a hard
// link, or where the file system has none a copy written to disk first.
void keepOriginal(const QString &file, const QString &original)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(original).constData()) != 0) {
        // A "<name>.jet" that came meanwhile is not replaced unasked.
        if (errno == EEXIST)
            throw DatabaseError(QStringLiteral("Die Datei \"%1\" gibt es schon; \"%2\" wird nicht übernommen.").arg(original, file));
        const QString copy = temporaryName(original);
        QFile::remove(copy);
        if (!QFile::copy(file, copy) || !flushToDisk(copy)
            || ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(original).constData()) != 0) {
            QFile::remove(copy);
            throw DatabaseError(QStringLiteral("Die Datei \"%1\" kann nicht als \"%2\" erhalten werden.").arg(file, original));
        }
    }
    flushToDisk(folder);
}

// A database without a record in any table, or none at all.
bool holdsNoRecords(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists() || info.size() == 0)
        return true;
    if (IsJetFile(file))
        return false;
    try {
        SqliteEngine db(file);
        db.open();
        for (const QString &table : db.tableNames()) {
            if (db.query(QStringLiteral("select 1 from %1 limit 1").arg(db.quoteName(table)))->next())
                return false;
        }
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

// The new database as the copy left it: sound, and every table with the
// records written to it.
void checkCopy(const QString &file, const QList<JetTableCopy> &copies)
{
    const auto refuse = [&](const QString &why) {
        return DatabaseError(QStringLiteral("Die übernommenen Daten in \"%1\" sind nicht vollständig (%2). Nichts übernommen.").arg(file, why));
    };
    {
        SqliteEngine db(file);
        db.open();
        const auto check = db.query(QStringLiteral("pragma integrity_check"));
        if (!check->next() || check->value(0).toString() != u"ok")
            throw refuse(QStringLiteral("die Datei ist beschädigt"));
        for (const JetTableCopy &copy : copies) {
            const auto count = db.query(QStringLiteral("select count(*) from %1").arg(db.quoteName(copy.table)));
            if (!count->next() || count->value(0).toLongLong() != copy.written)
                throw refuse(QStringLiteral("Tabelle \"%1\"").arg(copy.table));
        }
    }
    if (QFileInfo::exists(file + QStringLiteral("-wal")) || !flushToDisk(file))
        throw refuse(QStringLiteral("sie kann nicht auf den Datenträger geschrieben werden"));
}

// Between two reports of the copy, while the reader works, the last one
// again: the wait dialog stays alive and its "Abbrechen" is heard.
class TakeOverReport
{
public:
    explicit TakeOverReport(const JetProgress &progress)
        : m_progress(progress)
    {
    }

    bool operator()(const QString &table, qint64 done, qint64 total)
    {
        m_table = table;
        m_done = done;
        m_total = total;
        return !m_progress || m_progress(table, done, total);
    }

    bool again() { return (*this)(m_table, m_done, m_total); }

private:
    const JetProgress &m_progress;
    QString m_table;
    qint64 m_done = 0;
    qint64 m_total = 0;
};

} // namespace

QString JetOriginalName(const QString &file)
{
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".jet"));
}

bool HasUnfinishedJetTakeOver(const QString &file)
{
    const QString original = JetOriginalName(file);
    return original != file && IsJetFile(original) && holdsNoRecords(file);
}

QList<JetTableCopy> TakeOverJetDatabase(const QString &file, const QStringList &schema, const JetProgress &progress)
{
    const QString original = JetOriginalName(file);
    const bool inPlace = IsJetFile(file);
    if (!inPlace && !HasUnfinishedJetTakeOver(file))
        throw DatabaseError(QStringLiteral("Die Datei \"%1\" ist keine Access-Datenbank (Jet).").arg(file));
    if (inPlace && original == file)
        throw DatabaseError(QStringLiteral("Die Daten von \"%1\" können nicht übernommen werden: Die Datei trägt schon "
                                           "den Namen, unter dem das Original erhalten bliebe.").arg(file));
    if (inPlace && QFileInfo::exists(original) && !sameFile(file, original))
        throw DatabaseError(QStringLiteral("Die Daten von \"%1\" können nicht übernommen werden: \"%2\" gibt es schon.")
                                .arg(file, original));

    const QString temporary = temporaryName(file);
    // What a take-over killed before left of its copy.
    removeDatabaseFiles(temporary);
    TakeOverReport report(progress);
    QList<JetTableCopy> copies;
    try {
        if (!report(QString(), 0, 0))
            throw DatabaseError(QStringLiteral("Abgebrochen; nichts übernommen."));
        JetFile source(inPlace ? file : original, [&report] { return report.again(); });
        TADOLib lib;
        lib.DBCom = schema;
        Connection connection;
        try {
            CreateJetDatabase(temporary, QString());
            lib.ADOOpen(&connection, QStringLiteral("DRIVER=Microsoft Access Driver (*.mdb); DBQ=") + temporary + u';');
            JetMigration migration(source, lib);
            copies = migration.copyAll(migration.tables({}), [&report](const QString &table, qint64 done, qint64 total) {
                return report(table, done, total);
            });
        } catch (...) {
            connection.close();
            throw;
        }
        connection.close();
        checkCopy(temporary, copies);
    } catch (...) {
        removeDatabaseFiles(temporary);
        throw;
    }

    // Both names hold the Jet file, then the new file takes its name in one step.
    const bool linked = inPlace && !QFileInfo::exists(original);
    try {
        if (linked)
            keepOriginal(file, original);
        if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()) != 0)
            throw DatabaseError(QStringLiteral("Die neue Datenbank \"%1\" kann nicht an die Stelle von \"%2\" treten.")
                                    .arg(temporary, file));
    } catch (...) {
        removeDatabaseFiles(temporary);
        if (linked)
            QFile::remove(original);
        throw;
    }
    flushToDisk(QFileInfo(file).absolutePath());
    return copies;
}

void JetTakeOverQuestion::offer(const QString &file, const QStringList &schema, const JetProgress &progress)
{
    if (m_asked)
        return;
    QString question;
    if (IsJetFile(file))
        question = QStringLiteral("Die Datei \"%1\" ist eine Access-Datenbank (Jet) einer früheren Installation. "
                                  "Sollen ihre Daten übernommen werden? Die Datei selbst bleibt unverändert als "
                                  "\"%2\" erhalten.");
    else if (HasUnfinishedJetTakeOver(file))
        question = QStringLiteral("Die Datenbank \"%1\" ist leer, daneben liegt aber \"%2\", die Access-Datenbank (Jet) "
                                  "einer früheren Installation: Ihre Daten wurden wohl nicht vollständig übernommen. "
                                  "Sollen sie jetzt übernommen werden? \"%2\" bleibt unverändert erhalten.");
    else
        return;
    m_asked = true;
    if (AskYesNo(question.arg(file, JetOriginalName(file))))
        TakeOverJetDatabase(file, schema, progress);
}
