// The copy of a Jet database into a new SQLite file by "velmora-db migrate",
// set against mdb-export writing every table to CSV plus the sqlite3 shell's
// ".import" of those files, in the same run.
//
//   migrate_bench [file.mdb] [folder]
//
// file.mdb defaults to the sample of the tests (3 MB, nine tables).
// Figures: seconds (the best of three runs on each side) and the ratio to
// mdb-export plus sqlite3 (goal 1.5).

#include "benchsupport.h"

#include "database/jet/jetfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString source = arguments.value(1, QStringLiteral(VELMORA_JET_SAMPLE));
    QTemporaryDir scratch;
    const QString folder = arguments.size() > 2 ? arguments.at(2) : scratch.path();
    const QString mdbExport = QStandardPaths::findExecutable(QStringLiteral("mdb-export"));
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (mdbExport.isEmpty() || sqlite3.isEmpty()) {
        std::fprintf(stderr, "migrate_bench: mdb-export (Debian mdbtools) and sqlite3 are needed\n");
        return 2;
    }
    // The Jet reader program of the build.
    qputenv("VELMORA_PROGRAM_DIR", QByteArrayLiteral(VELMORA_PROGRAM_DIR));
    const QStringList tables = JetFile(source).tableNames();
    const QString ours = QDir(folder).filePath(QStringLiteral("migrated.db"));
    const QString theirs = QDir(folder).filePath(QStringLiteral("imported.db"));

    const double migrate = bestOf(
        3, [&] { removeDatabase(ours); },
        [&] {
            if (!runProgram(QStringLiteral(VELMORA_DB_PROGRAM), {QStringLiteral("migrate"), source, ours}))
                std::fprintf(stderr, "velmora-db migrate failed\n");
        });
    const double anchor = bestOf(
        3, [&] { removeDatabase(theirs); },
        [&] {
            QByteArray script;
            for (qsizetype i = 0; i < tables.size(); ++i) {
                const QString csv = QDir(folder).filePath(QStringLiteral("table%1.csv").arg(i));
                runProgram(mdbExport,
                           {QStringLiteral("-b"), QStringLiteral("hex"), QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"),
                            QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), source, tables.at(i)},
                           csv);
                script += ".import --csv '" + csv.toUtf8() + "' '" + tables.at(i).toUtf8() + "'\n";
            }
            runProgram(sqlite3, {QStringLiteral("-batch"), theirs}, QString(), script);
        });

    std::printf("%s %12s %16s\n", benchLabel("Jet-Datenbank übernehmen").constData(), "Sekunden",
                "zu mdb-export+sqlite3");
    std::printf("%s (%lld Bytes, %lld Tabellen)\n", qPrintable(QDir(source).dirName()),
                static_cast<long long>(QFile(source).size()), static_cast<long long>(tables.size()));
    printFigure("velmora-db migrate", migrate, anchor);
    printFigure("mdb-export + sqlite3 .import", anchor, anchor);
    return 0;
}
