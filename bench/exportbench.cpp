// Export, import, backup and restore of a large Address table, each set
// against the sqlite3 shell doing the same work in the same run.
//
//   export_bench [records] [folder] [steps]
//
// steps is a comma list of "import" and "restore", the slow steps, both by
// default; "-" leaves both out.
// Figures: seconds (the best of two or three runs on each side), the ratio
// to the shell (goals: import 1.2, ".csv" export 1.2; ".xls" against
// LibreOffice, goal 0.05; ".xlsx" against LibreOffice, goal 0.1 and below
// 100 MB at a million records), and the growth of the resident memory peak.

#include "benchsupport.h"

#include "database/address/addressrules.h"
#include "database/adolib/adolib.h"
#include "database/dataset/sqltable.h"
#include "database/dbmod/backup.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/exportfile.h"
#include "database/dbmod/import.h"
#include "database/engines/connection.h"
#include "database/engines/engine.h"
#include "database/schema/schemas.h"
#include "database_ui/tool/pagefiles.h"
#include "foundation/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

// Runs a script of shell lines (dot commands and statements) on file.
void shellScript(const QString &file, const QStringList &lines)
{
    QProcess shell;
    shell.setProgram(QStandardPaths::findExecutable(QStringLiteral("sqlite3")));
    shell.setArguments({QStringLiteral("-batch"), file});
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.start();
    shell.write((lines.join(u'\n') + u'\n').toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    const QByteArray errors = shell.readAllStandardError();
    if (!errors.isEmpty())
        std::fprintf(stderr, "sqlite3: %s\n", errors.left(300).constData());
}

long peakKiB()
{
    return statusKiB("VmHWM");
}

// Lets the resident peak start again from the current size.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Step
{
    const char *what;
    double seconds;
    double shellSeconds;
    long growthKiB;
};

void printStep(const Step &step)
{
    std::printf("%s %9.2f s %9.2f s %7.3f %9.1f MB\n", benchLabel(step.what).constData(), step.seconds,
                step.shellSeconds, step.shellSeconds > 0 ? step.seconds / step.shellSeconds : 0.0,
                step.growthKiB / 1024.0);
    std::fflush(stdout);
}

// The best of runs; prepare runs untimed before each.
template<typename Prepare, typename Operation>
Step measure(const char *what, double shellSeconds, int runs, Prepare prepare, Operation operation)
{
    resetPeak();
    const long before = peakKiB();
    const double seconds = bestOf(runs, prepare, operation);
    return {what, seconds, shellSeconds, peakKiB() - before};
}

void nothing() {}

// Fast steps are run three times, the long ones twice, each side taking
// its best run, as the machines these run on are shared.
constexpr int FastRuns = 3;
constexpr int LongRuns = 2;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    int count = 0;
    const QString file = addressDatabase("Export benchmark", application.arguments(), &count);
    if (file.isEmpty())
        return 2;
    QTemporaryDir work(QFileInfo(file).absolutePath() + QStringLiteral("/export_bench-XXXXXX"));
    const auto path = [&](const char *name) { return work.filePath(QString::fromUtf8(name)); };
    const QStringList arguments = application.arguments();
    const QStringList steps = arguments.size() > 3 ? arguments.at(3).split(u',')
                                                   : QStringList{QStringLiteral("import"), QStringLiteral("restore")};

    Connection connection;
    connection.setConnectionString(file);
    connection.open();
    SqlTable table(connection.engine(), QStringLiteral("Address"));
    table.open();

    std::printf("Export benchmark\n%s %11s %11s %7s %12s\n", benchLabel("").constData(), "Velmora", "sqlite3",
                "ratio", "peak growth");

    // What reading the records through the dataset costs, apart from any export.
    printStep(measure("reading the records (no export)", 0, 1, nothing, [&] {
        for (table.first(); !table.eof(); table.next())
            table.field(0)->value();
    }));

    // Export: both write semicolon-separated text with a header line.
    const double shellExport = bestOf(FastRuns, nothing, [&] {
        shellScript(file, {QStringLiteral(".headers on"), QStringLiteral(".mode csv"), QStringLiteral(".separator ;"),
                           QStringLiteral(".output ") + path("shell.csv"), QStringLiteral("SELECT * FROM Address;")});
    });
    int written = 0;
    printStep(measure("export to .csv", shellExport, FastRuns, nothing, [&] {
        written = DBExportFile(&table, path("velmora.csv"), QString(), QString(), 0);
    }));
    if (written != count)
        std::fprintf(stderr, "exported %d of %d records\n", written, count);

    // Import and restore write into the Address table of a new address
    // database, with its key and unique index, as a user does: by velmora-db
    // and through the import dialog's reading of the file with the address
    // book's checks; the shell imports the same file into the same table of
    // another new database. The new files go with the work folder.
    table.close();
    const QString target = path("target.mdb");
    const auto newTarget = [&] {
        removeDatabase(target);
        CreateAddressDatabase(target);
        DBErrorList().clear();
    };
    const auto checkTarget = [&](const char *what) {
        Connection written;
        written.setConnectionString(target);
        written.open();
        const std::unique_ptr<Cursor> records = written.engine()->query(QStringLiteral("SELECT count(*) FROM Address"));
        const int stored = records->next() ? records->value(0).toInt() : 0;
        if (stored != count)
            std::fprintf(stderr, "%s: %d of %d records\n", what, stored, count);
    };
    const QString program = QStringLiteral(VELMORA_DB_PROGRAM);
    if (steps.contains(QLatin1String("import"))) {
        const double shellImport = bestOf(LongRuns, newTarget, [&] {
            shellScript(target, {QStringLiteral(".mode csv"), QStringLiteral(".separator ;"),
                                 QStringLiteral(".import --skip 1 ") + path("velmora.csv") + QStringLiteral(" Address")});
        });
        checkTarget("sqlite3 .import");
        printStep(measure("velmora-db import of the .csv file", shellImport, LongRuns, newTarget, [&] {
            runProgram(program, {QStringLiteral("import"), target, QStringLiteral("Address"), path("velmora.csv")});
        }));
        checkTarget("velmora-db import");
        printStep(measure("import dialog: the file read and imported", shellImport, LongRuns, newTarget, [&] {
            TADOLib lib;
            lib.DBCom = AddressSchema();
            Connection imported;
            lib.ADOOpen(&imported, target);
            SqlTable addresses(imported.engine(), QStringLiteral("Address"));
            addresses.setBeforePost([&lib](DataSet &record) { AddressBeforePost(record, lib); });
            addresses.open();
            DBImportFile(&addresses, path("velmora.csv"));
        }));
        checkTarget("import dialog");
    }

    // Backup and restore against the shell's dump and reading it back.
    table.open();
    const double shellDump = bestOf(FastRuns, nothing, [&] {
        shellScript(file, {QStringLiteral(".output ") + path("shell.sql"), QStringLiteral(".dump Address")});
    });
    printStep(measure("backup", shellDump, FastRuns, nothing,
                      [&] { DBBackup(&table, nullptr, path("velmora.bak"), false); }));
    std::printf("%s %9.0f MB %9.0f MB\n", benchLabel("  backup file, dump file").constData(),
                QFileInfo(path("velmora.bak")).size() / 1048576.0, QFileInfo(path("shell.sql")).size() / 1048576.0);
    if (steps.contains(QLatin1String("restore"))) {
        const double shellRead = bestOf(
            LongRuns, [&] { removeDatabase(path("restored-shell.db")); },
            [&] { shellScript(path("restored-shell.db"), {QStringLiteral(".read ") + path("shell.sql")}); });
        printStep(measure("velmora-db restore", shellRead, LongRuns, newTarget, [&] {
            runProgram(program, {QStringLiteral("restore"), target, QStringLiteral("Address"), path("velmora.bak")});
        }));
        checkTarget("velmora-db restore");
    }
    removeDatabase(target);
    removeDatabase(path("restored-shell.db"));

    // The spreadsheet file holds 65,535 records; LibreOffice converts the same records from CSV.
    const int xlsRecords = qMin(count, 65535);
    table.setFilterText(QStringLiteral("[Id] <= %1").arg(xlsRecords));
    table.setFiltered(true);
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // LibreOffice's best time converting the table's records from CSV to format; 0 without it.
    const auto officeSeconds = [&](const QString &format) {
        if (soffice.isEmpty())
            return 0.0;
        DBExportFile(&table, path("office.csv"), QString(), QStringLiteral(","), 0);
        return bestOf(LongRuns, nothing, [&] {
            QProcess convert;
            convert.setStandardOutputFile(QProcess::nullDevice());
            convert.setStandardErrorFile(QProcess::nullDevice());
            convert.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                                    QStringLiteral("--outdir"), work.path(), path("office.csv")});
            convert.waitForFinished(-1);
        });
    };
    const double office = officeSeconds(QStringLiteral("xls"));
    printStep(measure("export of 65,535 records to .xls", office, FastRuns, nothing,
                      [&] { DBExportFile(&table, path("velmora.xls"), QString(), QString(), 0); }));

    // The workbook takes every record; against LibreOffice converting the same records' CSV to .xlsx.
    for (const int records : {qMin(count, 100000), count}) {
        table.setFilterText(QStringLiteral("[Id] <= %1").arg(records));
        const double officeXlsx = officeSeconds(QStringLiteral("xlsx"));
        const QByteArray what = "export of " + QLocale(QLocale::English).toString(records).toUtf8() + " records to .xlsx";
        printStep(measure(what.constData(), officeXlsx, records > 100000 ? LongRuns : FastRuns, nothing,
                          [&] { DBExportFile(&table, path("velmora.xlsx"), QString(), QString(), 0); }));
        if (records == count)
            break;
    }
    if (soffice.isEmpty())
        std::printf("  (no LibreOffice: soffice is not installed, so no ratio)\n");
    return 0;
}
