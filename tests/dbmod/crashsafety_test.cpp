// The database tool killed with SIGKILL at random moments of an import, a
// restore, an export and a backup. Afterwards the database passes SQLite's
// integrity check and holds the records of the committed batches in their
// order, every written file is the old one or the complete new one, and the
// next run leaves no temporary file behind.
#include "database/dbmod/bulkwrite.h"
#include "killedrun.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Existing = 5;
constexpr int Lines = 25000;
constexpr int Rounds = 4;

QString tool()
{
    return qEnvironmentVariable("VELMORA_PROGRAM_DIR") + u"/bin/velmora-db"_s;
}

// The first column of every row of a statement on the file.
QStringList column(const QString &fileName, const char *sql)
{
    sqlite3 *db = nullptr;
    QStringList values;
    if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                values.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An HTML export names the moment it was written.
QByteArray withoutStamp(const QByteArray &content)
{
    static const QRegularExpression moment(u"\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d"_s);
    return QString::fromLatin1(content).replace(moment, u"#"_s).toLatin1();
}

void writeAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class CrashSafety : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QByteArray lines = "Nr;Name;Notiz\r\n";
        for (int i = 1; i <= Lines; ++i)
            lines += QByteArray::number(i) + ";Name " + QByteArray::number(i) + ";eine etwas l\xE4ngere Notiz\r\n";
        writeAll(path("lines.txt"), lines);
        ASSERT_EQ(tool({u"create"_s, database()}), 0);
        ASSERT_EQ(tool({u"sql"_s, database(),
                        u"create table Person (Id integer primary key autoincrement, Nr integer, Name varchar(40), "
                        u"Notiz memo)"_s}),
                  0);
        for (int i = 0; i < Existing; ++i)
            ASSERT_EQ(tool({u"sql"_s, database(), u"insert into Person (Nr, Name) values (0, 'vorher')"_s}), 0);
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QString database() const { return path("t.mdb"); }

    int tool(const QStringList &arguments) { return m_run.complete(::tool(), arguments); }

    // The database is sound and holds the records it had and, after them,
    // the first records of the source in its order.
    int checkImported()
    {
        EXPECT_EQ(column(database(), "pragma integrity_check"), QStringList{u"ok"_s});
        const QStringList numbers = column(database(), "select Nr from Person where Id > 5 order by Id");
        for (int i = 0; i < numbers.size(); ++i) {
            if (numbers.at(i) != QString::number(i + 1)) {
                ADD_FAILURE() << "record " << i + 1 << " is number " << numbers.at(i).toStdString();
                break;
            }
        }
        EXPECT_EQ(column(database(), "select count(*) from Person where Id <= 5"), QStringList{u"5"_s});
        return int(numbers.size());
    }

    void removeImported() { column(database(), "delete from Person where Id > 5"); }

    // Nothing beside the files the test wrote: no journal, no write-ahead
    // log after the last program closed the file, no temporary file.
    void expectOnly(const QStringList &files)
    {
        QStringList expected = files;
        expected.sort();
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
                  expected.join(u' ').toStdString());
    }

    QTemporaryDir m_dir;
    KilledRun m_run;
};

} // namespace

// An import commits a batch at a time: a killed one has appended whole
// batches from the start of the file, or everything.
TEST_F(CrashSafety, KilledImportKeepsWholeBatches)
{
    ASSERT_EQ(tool({u"import"_s, database(), u"Person"_s, path("lines.txt")}), 0) << m_run.lastOutput().constData();
    ASSERT_EQ(checkImported(), Lines);
    removeImported();
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        m_run.killSomewhere(::tool(), {u"import"_s, database(), u"Person"_s, path("lines.txt")});
        const int imported = checkImported();
        EXPECT_TRUE(imported % BulkWrite::BatchSize == 0 || imported == Lines) << imported;
        removeImported();
        // The next program to open the file finds nothing left of the kill.
        ASSERT_EQ(tool({u"count"_s, database(), u"Person"_s}), 0);
        expectOnly({u"lines.txt"_s, u"t.mdb"_s});
    }
}

// A restore appends in file order; whatever it committed stays.
TEST_F(CrashSafety, KilledRestoreKeepsACommittedBeginning)
{
    // The backup's records are numbered after the records already there.
    ASSERT_EQ(tool({u"sql"_s, database(), u"create table Source as select * from Person"_s}), 0);
    ASSERT_EQ(tool({u"import"_s, database(), u"Source"_s, path("lines.txt")}), 0);
    ASSERT_EQ(tool({u"sql"_s, database(), u"delete from Source where Id <= 5"_s}), 0);
    ASSERT_EQ(tool({u"backup"_s, database(), u"Source"_s, path("source.vbk")}), 0);
    ASSERT_EQ(tool({u"restore"_s, database(), u"Person"_s, path("source.vbk")}), 0) << m_run.lastOutput().constData();
    ASSERT_EQ(checkImported(), Lines);
    removeImported();
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        m_run.killSomewhere(::tool(), {u"restore"_s, database(), u"Person"_s, path("source.vbk")});
        checkImported();
        removeImported();
        ASSERT_EQ(tool({u"count"_s, database(), u"Person"_s}), 0);
        expectOnly({u"lines.txt"_s, u"source.vbk"_s, u"t.mdb"_s});
    }
}

// An export and a backup replace their file only when the new one is
// complete; the next run removes what a killed one left.
TEST_F(CrashSafety, KilledExportAndBackupLeaveTheOldOrTheNewFile)
{
    ASSERT_EQ(tool({u"import"_s, database(), u"Person"_s, path("lines.txt")}), 0);
    for (const char *name : {"p.csv", "p.xls", "p.htm", "p.vbk"}) {
        SCOPED_TRACE(name);
        const QString file = path(name);
        const QString command = file.endsWith(u".vbk"_s) ? u"backup"_s : u"export"_s;
        ASSERT_EQ(tool({command, database(), u"Person"_s, file}), 0) << m_run.lastOutput().constData();
        const QByteArray complete = readAll(file);
        ASSERT_FALSE(complete.isEmpty());
        for (int round = 0; round < Rounds; ++round) {
            SCOPED_TRACE(round);
            writeAll(file, "alt");
            m_run.killSomewhere(::tool(), {command, database(), u"Person"_s, file});
            const QByteArray left = readAll(file);
            EXPECT_TRUE(left == "alt" || withoutStamp(left) == withoutStamp(complete)) << left.size() << " bytes";
        }
        ASSERT_EQ(tool({command, database(), u"Person"_s, file}), 0);
        EXPECT_EQ(withoutStamp(readAll(file)), withoutStamp(complete));
        expectOnly({u"lines.txt"_s, u"t.mdb"_s, QString::fromUtf8(name)});
        QFile::remove(file);
    }
}

// On a server every record of an import is its own statement: a killed one
// has appended the first records of the file and nothing else.
TEST(CrashSafetyServer, KilledImportKeepsABeginningOfTheFile)
{
    VELMORA_REQUIRE_SERVER();
    TestServer::ScratchDatabase scratch;
    const QString connection = scratch.connectionString();
    QTemporaryDir dir;
    QByteArray lines = "Nr;Name\r\n";
    for (int i = 1; i <= 3000; ++i)
        lines += QByteArray::number(i) + ";Name " + QByteArray::number(i) + "\r\n";
    writeAll(dir.filePath(u"lines.txt"_s), lines);
    KilledRun run;
    ASSERT_EQ(run.complete(tool(), {u"sql"_s, connection,
                                    u"create table Person (Id integer primary key auto_increment, Nr integer, "
                                    u"Name varchar(40))"_s}),
              0);
    ASSERT_EQ(run.complete(tool(), {u"import"_s, connection, u"Person"_s, dir.filePath(u"lines.txt"_s)}), 0)
        << run.lastOutput().constData();
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(run.complete(tool(), {u"sql"_s, connection, u"delete from Person"_s}), 0);
        run.killSomewhere(tool(), {u"import"_s, connection, u"Person"_s, dir.filePath(u"lines.txt"_s)});
        ASSERT_EQ(run.complete(tool(), {u"sql"_s, connection, u"select count(*), coalesce(max(Nr), 0), "
                                                              u"coalesce(sum(Nr), 0) from Person"_s}),
                  0);
        // n records numbered 1 to n: their sum is n(n+1)/2.
        // The last line holds the values, after the column names.
        const QList<QByteArray> counts = run.lastOutput().trimmed().split('\n').last().split('\t');
        ASSERT_EQ(counts.size(), 3) << run.lastOutput().constData();
        const qint64 n = counts.at(0).toLongLong();
        EXPECT_EQ(counts.at(1).toLongLong(), n);
        EXPECT_EQ(counts.at(2).toLongLong(), n * (n + 1) / 2);
    }
}
