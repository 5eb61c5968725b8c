// The vCard exchange of the address book, as "velmora-db vcard-export" and
// "vcard-import" do it, set against the sqlite3 shell writing and reading
// the same records as CSV (".import" into the same indexed Address table).
//
//   vcard_bench [records] [folder]
//
// Figures: seconds and peak memory of each program (the best of three runs
// on each side) and the ratio to the shell. Goals for the import: within 3x
// of ".import", and 1,000,000 cards in under 200 MB.

#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>
#include <functional>

namespace {

ShellRun best(int runs, const std::function<void()> &prepare, const std::function<ShellRun()> &operation)
{
    ShellRun fastest;
    for (int run = 0; run < runs; ++run) {
        prepare();
        const ShellRun next = operation();
        if (run == 0 || next.seconds < fastest.seconds)
            fastest = next;
    }
    return fastest;
}

void printRun(const char *what, const ShellRun &run, const ShellRun &anchor)
{
    std::printf("%s %10.3f s %8.1f MB %10.2f\n", benchLabel(what).constData(), run.seconds, run.residentKiB / 1024.0,
                anchor.seconds > 0 ? run.seconds / anchor.seconds : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int count = 0;
    const QString source = addressDatabase("vCard-Austausch", QCoreApplication::arguments(), &count);
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (source.isEmpty() || sqlite3.isEmpty()) {
        std::fprintf(stderr, "vcard_bench: the sqlite3 shell is needed\n");
        return 2;
    }
    const QString program = QStringLiteral(VELMORA_DB_PROGRAM);
    const QDir folder = QFileInfo(source).dir();
    const QString cards = folder.filePath(QStringLiteral("Address-%1.vcf").arg(count));
    const QString csv = folder.filePath(QStringLiteral("Address-%1.csv").arg(count));
    const QString target = folder.filePath(QStringLiteral("vcard-target.mdb"));
    const auto fresh = [&] {
        removeDatabase(target);
        runMeasured({program, QStringLiteral("create"), target, QStringLiteral("--schema"), QStringLiteral("address")});
    };

    const ShellRun csvOut = best(3, [] {}, [&] {
        return runMeasured({sqlite3, QStringLiteral("-batch"), QStringLiteral("-csv"), source,
                            QStringLiteral("select * from Address")},
                           csv);
    });
    const ShellRun exported = best(3, [&] { QFile::remove(cards); }, [&] {
        return runMeasured({program, QStringLiteral("vcard-export"), source, cards});
    });
    const ShellRun imported = best(3, fresh, [&] {
        return runMeasured({program, QStringLiteral("vcard-import"), target, cards});
    });
    const ShellRun csvIn = best(3, fresh, [&] {
        return runMeasured({sqlite3, QStringLiteral("-batch"), QStringLiteral("-cmd"), QStringLiteral(".mode csv"), target,
                            QStringLiteral(".import '") + csv + QStringLiteral("' Address")});
    });

    std::printf("%s %12s %11s %10s\n", benchLabel("").constData(), "Zeit", "Speicher", "zu sqlite3");
    std::printf("%d Karten, %.0f MB\n", count, QFileInfo(cards).size() / 1048576.0);
    printRun("velmora-db vcard-export", exported, csvOut);
    printRun("sqlite3 CSV-Ausgabe", csvOut, csvOut);
    printRun("velmora-db vcard-import", imported, csvIn);
    printRun("sqlite3 .import", csvIn, csvIn);
    removeDatabase(target);
    return 0;
}
