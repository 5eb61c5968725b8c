#include "scriptedinteraction.h"

#include "database/engines/sqliteengine.h"
#include "commandlinerun.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

class DbToolExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SqliteEngine engine(path("t.db"), SqliteEngine::OpenMode::CreateFile);
        engine.open();
        engine.exec(u"CREATE TABLE Person (Id integer primary key autoincrement, Name varchar(30) not null, "
                    u"City varchar(30))"_s);
        engine.exec(u"INSERT INTO Person (Name, City) VALUES ('Müller', 'Zürich'), ('Bauer', 'Bern'), "
                    u"('Huber', 'Basel')"_s);
        engine.exec(u"CREATE TABLE Copy (Id integer primary key autoincrement, Name varchar(30) not null, "
                    u"City varchar(30))"_s);
        engine.close();
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QString connection() const { return u"DRIVER=Microsoft Access Driver (*.mdb); DBQ="_s + path("t.db") + u';'; }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
};

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(DbToolExport, ExportWithFieldsFilterAndSeparator)
{
    ToolRun result = run({u"export"_s, connection(), u"Person"_s, path("p.csv")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"3\n"_s);
    EXPECT_EQ(readAll(path("p.csv")), QByteArray("Id;Name;City\r\n1;M\xFCller;Z\xFCrich\r\n2;Bauer;Bern\r\n3;Huber;Basel\r\n"));

    result = run({u"export"_s, connection(), u"Person"_s, path("p.txt"), u"--fields"_s, u"Name->Nachname,City"_s,
                  u"--filter"_s, u"[City] like 'B%'"_s, u"--sep"_s, u"|"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"2\n"_s);
    EXPECT_EQ(readAll(path("p.txt")), QByteArray("Nachname|City\r\nBauer|Bern\r\nHuber|Basel\r\n"));

    result = run({u"export"_s, connection(), u"Fehlt"_s, path("x.csv")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(QFile::exists(path("x.csv")));
}

TEST_F(DbToolExport, ImportReportsEveryRejectedLine)
{
    QFile file(path("in.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Name;City\r\nKeller;Chur\r\n;Olten\r\nRoth;Thun\r\n");
    file.close();
    ToolRun result = run({u"import"_s, connection(), u"Copy"_s, path("in.csv")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, u"2\n"_s);
    const QStringList errors = result.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(errors.size(), 2) << result.err.toStdString();
    EXPECT_EQ(errors.at(1), u";Olten"_s);

    result = run({u"import"_s, connection(), u"Copy"_s, path("fehlt.csv")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u"fehlt.csv"_s));
}

TEST_F(DbToolExport, ImportsThatBringNothingInSayWhy)
{
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) % 251);
    const struct
    {
        const char *file;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"leer.csv", QByteArray(), "leer"},
        {"kopf.csv", "Vorname;Ort\r\nKeller;Chur\r\n", "nennt ein Feld"},
        {"binaer.dat", garbage, "nennt ein Feld"},
        {"lang.csv", QByteArray(8 << 20, 'x'), "nennt ein Feld"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QFile file(path(c.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const ToolRun result = run({u"import"_s, connection(), u"Copy"_s, path(c.file)});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, u"0\n"_s);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.reason))) << result.err.left(200).toStdString();
    }
    ASSERT_TRUE(QDir(path("ordner.csv")).mkpath(u"."_s));
    const ToolRun folder = run({u"import"_s, connection(), u"Copy"_s, path("ordner.csv")});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_TRUE(folder.err.contains(u"ist ein Ordner"_s)) << folder.err.toStdString();
    EXPECT_EQ(run({u"count"_s, connection(), u"Copy"_s}).out, u"0\n"_s);
}

TEST_F(DbToolExport, LinesOfBlanksAndSeparatorsAreSkipped)
{
    QFile file(path("in.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Name;City\r\n;\r\n  ; \t\r\nKeller;Chur\r\n;;\r\n");
    file.close();
    const ToolRun result = run({u"import"_s, connection(), u"Copy"_s, path("in.csv")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"1\n"_s);
    EXPECT_EQ(run({u"sql"_s, connection(), u"select Id, Name from Copy"_s}).out, u"Id\tName\n1\tKeller\n"_s);
}

TEST_F(DbToolExport, RestoreIntoATableWithoutTheFieldsSaysSo)
{
    ASSERT_EQ(run({u"sql"_s, connection(), u"create table Other (Code varchar(10))"_s}).exitCode, 0);
    ASSERT_EQ(run({u"backup"_s, connection(), u"Person"_s, path("p.bak")}).exitCode, 0);
    const ToolRun result = run({u"restore"_s, connection(), u"Other"_s, path("p.bak")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains(u"Kein Feld"_s)) << result.err.toStdString();
    EXPECT_TRUE(run({u"restore"_s, connection(), u"Other"_s, m_dir.path()}).err.contains(u"ist ein Ordner"_s));
}

TEST_F(DbToolExport, TheStampLineNamesTheProgramVersion)
{
    const QString program = qEnvironmentVariable("VELMORA_PROGRAM_DIR") + u"/bin/velmora-db"_s;
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    for (const char *name : {"p.xml", "p.htm"}) {
        SCOPED_TRACE(name);
        QProcess tool;
        tool.start(program, {u"export"_s, connection(), u"Person"_s, path(name)});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        EXPECT_TRUE(readAll(path(name)).contains(" / 0.1.0.0 / ")) << readAll(path(name)).left(200).toStdString();
    }
}

TEST_F(DbToolExport, BackupAndRestore)
{
    ToolRun result = run({u"backup"_s, connection(), u"Person"_s, path("p.bak")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"3\n"_s);
    result = run({u"restore"_s, connection(), u"Copy"_s, path("p.bak")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"3\n"_s);
    result = run({u"sql"_s, connection(), u"select Id, Name, City from Copy"_s});
    EXPECT_EQ(result.out, u"Id\tName\tCity\n1\tMüller\tZürich\n2\tBauer\tBern\n3\tHuber\tBasel\n"_s);

    QFile damaged(path("p.bak"));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.resize(damaged.size() - 3);
    damaged.close();
    result = run({u"restore"_s, connection(), u"Copy"_s, path("p.bak")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u"abgeschnitten"_s)) << result.err.toStdString();
    result = run({u"restore"_s, connection(), u"Copy"_s, path("fehlt.bak")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(run({u"count"_s, connection(), u"Copy"_s}).out, u"3\n"_s);
}

TEST_F(DbToolExport, AReadOnlyDatabaseSaysWhyNothingIsWritten)
{
    ASSERT_EQ(run({u"backup"_s, connection(), u"Person"_s, path("p.bak")}).exitCode, 0);
    QFile file(path("in.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Name;City\r\nKeller;Chur\r\n");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("t.db")).constData(), 0444), 0);
    const struct
    {
        QStringList arguments;
        int exitCode;
        QString out;   // empty: not checked
        bool readOnly;   // says once that the database is read-only
    } cases[] = {
        {{u"import"_s, connection(), u"Copy"_s, path("in.csv")}, 1, u"0\n"_s, true},
        {{u"restore"_s, connection(), u"Copy"_s, path("p.bak")}, 1, u"0\n"_s, true},
        {{u"sql"_s, connection(), u"delete from Person"_s}, 1, {}, true},
        {{u"export"_s, connection(), u"Person"_s, path("p.csv")}, 0, u"3\n"_s, false},
        {{u"backup"_s, connection(), u"Person"_s, path("q.bak")}, 0, u"3\n"_s, false},
        {{u"count"_s, connection(), u"Person"_s}, 0, u"3\n"_s, false},
    };
    const int failed = runUnprivileged([&] {
        for (int i = 0; i < int(std::size(cases)); ++i) {
            const ToolRun result = run(cases[i].arguments);
            const qsizetype said = result.err.count(u"schreibgeschützt"_s);
            if (result.exitCode != cases[i].exitCode || (!cases[i].out.isEmpty() && result.out != cases[i].out)
                || said != (cases[i].readOnly ? 1 : 0)) {
                fprintf(stderr, "%s: %d %s%s\n", qPrintable(cases[i].arguments.at(0)), result.exitCode,
                        qPrintable(result.out), qPrintable(result.err));
                return i + 1;
            }
        }
        return 0;
    });
    ::chmod(QFile::encodeName(path("t.db")).constData(), 0644);
    EXPECT_EQ(failed, 0) << "the case that failed, from 1";
    EXPECT_EQ(run({u"count"_s, connection(), u"Copy"_s}).out, u"0\n"_s);
}
