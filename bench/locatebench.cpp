// Locate on a large Address table: by Name through an index of the engine,
// by City without one (which the engine walks), and a bookmark turned into its record number, each
// against the sqlite3 shell answering the same question on the same file.
//
//   locate_bench [records] [folder]
//
// The generated names repeat, so the last record gets a name of its own to
// be searched for; it and the Name indexes (as it is and without regard to
// case) exist only while the benchmark runs.

#include "benchsupport.h"

#include "database/dataset/sqltable.h"
#include "database/engines/connection.h"
#include "database/engines/engine.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

namespace {

constexpr int Runs = 5;

const QString &uniqueName()
{
    static const QString name = QStringLiteral("Zwyssig-Benchmark");
    return name;
}

// Puts the database back as generated, however the run ends.
class LocateFixture
{
public:
    LocateFixture(Engine &engine, int lastId) : m_engine(engine), m_lastId(lastId)
    {
        m_engine.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS bench_Address_Name ON Address (Name)"));
        // The index a locate that ignores case narrows its candidates with.
        m_engine.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS bench_Address_Name_nocase ON Address (Name COLLATE NOCASE)"));
        const std::unique_ptr<Cursor> cursor =
            m_engine.query(QStringLiteral("SELECT Name FROM Address WHERE Id = ?"), {m_lastId});
        if (cursor->next())
            m_name = cursor->value(0);
        m_engine.exec(QStringLiteral("UPDATE Address SET Name = ? WHERE Id = ?"), {uniqueName(), m_lastId});
    }
    ~LocateFixture()
    {
        m_engine.exec(QStringLiteral("UPDATE Address SET Name = ? WHERE Id = ?"), {m_name, m_lastId});
        m_engine.exec(QStringLiteral("DROP INDEX IF EXISTS bench_Address_Name"));
        m_engine.exec(QStringLiteral("DROP INDEX IF EXISTS bench_Address_Name_nocase"));
    }

private:
    Engine &m_engine;
    int m_lastId;
    QVariant m_name;
};

void printMilliseconds(const char *what, double seconds, double anchorSeconds)
{
    std::printf("%s %10.2f ms %14.4f\n", benchLabel(what).constData(), seconds * 1000,
                anchorSeconds > 0 ? seconds / anchorSeconds : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    int count = 0;
    const QString file = addressDatabase("Locate benchmark", application.arguments(), &count);
    if (file.isEmpty())
        return 2;

    const auto nothing = [] {};
    Connection connection;
    connection.setConnectionString(file);
    connection.open();
    const LocateFixture fixture(*connection.engine(), count);
    SqlTable table(connection.engine(), QStringLiteral("Address"));
    const double open = timed([&] { table.open(); });
    table.last();
    const QString lastName = uniqueName();
    const DataSet::Bookmark lastRecord = table.bookmark();
    table.first();

    const auto locate = [&](const char *field, const QString &value) {
        return [&table, field, value] { table.locate(QString::fromLatin1(field), value); };
    };
    const QString shellByName = QStringLiteral("SELECT rowid FROM Address WHERE Name = '") + lastName + u'\'';
    std::printf("%s %13s %15s\n", benchLabel("").constData(), "time", "ratio to shell");
    printMilliseconds("open the table", open, 0);
    int recNo = 0;
    printMilliseconds("bookmark to record number, first", timed([&] { recNo = table.recNoOfBookmark(lastRecord); }), 0);
    printMilliseconds("  second, which indexes the keys", timed([&] { recNo = table.recNoOfBookmark(lastRecord); }), 0);
    printMilliseconds("bookmark to record number", bestOf(Runs, nothing, [&] { recNo = table.recNoOfBookmark(lastRecord); }),
                0);
    printMilliseconds("locate Name", bestOf(Runs, [&] { table.first(); }, locate("Name", lastName)),
                bestShellRun(Runs, file, shellByName).seconds);
    printMilliseconds("locate Name, case ignored",
                bestOf(Runs, [&] { table.first(); }, [&] {
                    table.locate(QStringLiteral("Name"), lastName.toUpper(), DataSet::CaseInsensitive);
                }),
                bestShellRun(Runs, file, shellByName).seconds);
    printMilliseconds("locate a missing Name", bestOf(Runs, nothing, locate("Name", QStringLiteral("Niemand"))),
                bestShellRun(Runs, file, QStringLiteral("SELECT rowid FROM Address WHERE Name = 'Niemand'")).seconds);
    printMilliseconds("locate a missing City (no index)", bestOf(Runs, nothing, locate("City", QStringLiteral("Nirgendwo"))),
                bestShellRun(Runs, file, QStringLiteral("SELECT rowid FROM Address WHERE City = 'Nirgendwo'")).seconds);
    table.setSortFields(QStringLiteral("Name"));
    printMilliseconds("locate Name, sorted by Name", bestOf(Runs, [&] { table.first(); }, locate("Name", lastName)),
                bestShellRun(Runs, file, shellByName).seconds);
    std::printf("%s %10d of %d\n", benchLabel("record number of the last record").constData(), recNo, count);
    table.locate(QStringLiteral("Name"), lastName);
    std::printf("%s %10d\n", benchLabel("record number found, sorted").constData(), table.recNo());
    std::printf("%s %10.1f MB\n", benchLabel("resident memory").constData(), statusKiB("VmRSS") / 1024.0);
    return 0;
}
