// Opens, scrolls and edits a large Address table through SqlTable and sets
// the figures against the sqlite3 shell reading the same table in full.
//
//   address_bench [records] [folder]

#include "addressgenerator.h"

#include "database/adolib.h"
#include "database/dataset/sqltable.h"
#include "database/engines/connection.h"
#include "database/schemas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr std::uint64_t Seed = 4711;

struct Figure
{
    const char *what;
    double seconds;
};

struct Anchor
{
    double seconds = 0;
    long residentKiB = 0;
};

long statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// The shell reads every column of every record and writes them to /dev/null.
Anchor runSqliteShell(const QString &file)
{
    Anchor anchor;
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        std::fprintf(stderr, "sqlite3 shell not found; install the sqlite3 package\n");
        return anchor;
    }
    const QByteArray program = shell.toLocal8Bit();
    const QByteArray database = file.toLocal8Bit();
    QByteArray statement("SELECT * FROM Address;");
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>("-batch"),
                    const_cast<char *>(database.constData()), statement.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    if (posix_spawn(&child, program.constData(), &actions, nullptr, argv, environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return anchor;
    }
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    anchor.seconds = timer.nsecsElapsed() / 1e9;
    anchor.residentKiB = usage.ru_maxrss;
    posix_spawn_file_actions_destroy(&actions);
    return anchor;
}

template<typename Operation>
double timed(Operation operation)
{
    QElapsedTimer timer;
    timer.start();
    operation();
    return timer.nsecsElapsed() / 1e9;
}

// Padded by characters, not bytes, so umlauts keep the columns straight.
QByteArray label(const char *text)
{
    return QString::fromUtf8(text).leftJustified(34).toUtf8();
}

QString nameOf(DataSet &table)
{
    return table.fieldByName(QStringLiteral("Name"))->displayText();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    const QStringList arguments = application.arguments();
    const int count = arguments.size() > 1 ? arguments.at(1).toInt() : 1000000;
    if (count < 2) {
        std::fprintf(stderr, "usage: address_bench [records >= 2] [folder]\n");
        return 2;
    }
    QTemporaryDir temporary;
    const QString folder = arguments.size() > 2 ? arguments.at(2) : temporary.path();
    const QString file = folder + QStringLiteral("/Address-") + QString::number(count) + QStringLiteral(".mdb");

    std::printf("Address benchmark: %d records, seed %llu\n", count, static_cast<unsigned long long>(Seed));
    if (!QFileInfo::exists(file)) {
        const double seconds = timed([&] {
            CreateJetDatabase(file);
            TADOLib lib;
            Connection connection;
            lib.DBCom = AddressSchema();
            lib.ADOOpen(&connection, file);
            lib.CreateAllTables();
            GenerateAddresses(*connection.engine(), count, Seed);
            connection.close();
        });
        std::printf("generated in %.1f s\n", seconds);
    }
    std::printf("database %s, %.0f MB\n\n", qPrintable(file), QFileInfo(file).size() / 1048576.0);

    const Anchor anchor = runSqliteShell(file);
    const long baseKiB = statusKiB("VmRSS");

    Connection connection;
    connection.setConnectionString(file);
    connection.open();
    SqlTable table(connection.engine(), QStringLiteral("Address"));
    const int middle = count / 2 < 500000 ? count / 2 : 500000;
    QString seen;
    const Figure figures[] = {
        {"open to first record", timed([&] { table.open(); seen = nameOf(table); })},
        {"read a first page of 40 records", timed([&] {
             const int name = table.fieldByName(QStringLiteral("Name"))->index();
             for (int recNo = 1; recNo <= 40; ++recNo)
                 seen = table.recordValues(recNo).value(name).toString();
         })},
        {"move to last record", timed([&] { table.last(); seen = nameOf(table); })},
        {"move to record 500000", timed([&] { table.setRecNo(middle); seen = nameOf(table); })},
        {"move back to first record", timed([&] { table.first(); seen = nameOf(table); })},
        {"edit and post a record", timed([&] {
             table.edit();
             table.fieldByName(QStringLiteral("Remark"))->setValue(QStringLiteral("geändert"));
             table.post();
         })},
        {"filter [City] = 'Zürich'", timed([&] {
             table.setFilterText(QStringLiteral("[City] = 'Zürich'"));
             table.setFiltered(true);
             seen = nameOf(table);
         })},
        {"sort filtered records by Name", timed([&] { table.setSortFields(QStringLiteral("Name")); seen = nameOf(table); })},
        {"sort all records by Name", timed([&] { table.setFiltered(false); seen = nameOf(table); })},
    };
    const long residentKiB = statusKiB("VmRSS");
    const long peakKiB = statusKiB("VmHWM");

    std::printf("%-34s %10.3f s   %6.1f MB resident (anchor)\n", "sqlite3 shell reads all records", anchor.seconds,
                anchor.residentKiB / 1024.0);
    std::printf("\n%-34s %12s %18s\n", "SqlTable", "time", "ratio to anchor");
    for (const Figure &figure : figures)
        std::printf("%s %10.3f s %16.4f\n", label(figure.what).constData(), figure.seconds,
                    anchor.seconds > 0 ? figure.seconds / anchor.seconds : 0.0);
    std::printf("%-34s %10.1f MB %15.2f x\n", "resident memory", residentKiB / 1024.0,
                anchor.residentKiB > 0 ? double(residentKiB) / anchor.residentKiB : 0.0);
    std::printf("%-34s %10.1f MB\n", "  of it before opening the table", baseKiB / 1024.0);
    std::printf("%-34s %10.1f MB\n", "peak resident memory", peakKiB / 1024.0);
    std::printf("%-34s %10d\n", "records shown at the end", table.recordCount());
    return 0;
}
