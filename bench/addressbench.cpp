// Opens, scrolls and edits a large Address table through SqlTable and sets
// the figures against the sqlite3 shell reading the same table in full.
//
//   address_bench [records] [folder]

#include "benchsupport.h"

#include "database/dataset/sqltable.h"
#include "database/engines/connection.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

namespace {

struct Figure
{
    const char *what;
    double seconds;
};

QString nameOf(DataSet &table)
{
    return table.fieldByName(QStringLiteral("Name"))->displayText();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    int count = 0;
    const QString file = addressDatabase("Address benchmark", application.arguments(), &count);
    if (file.isEmpty())
        return 2;
    const ShellRun anchor = runSqliteShell(file, QStringLiteral("SELECT * FROM Address;"));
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
        printFigure(figure.what, figure.seconds, anchor.seconds);
    std::printf("%-34s %10.1f MB %15.2f x\n", "resident memory", residentKiB / 1024.0,
                anchor.residentKiB > 0 ? double(residentKiB) / anchor.residentKiB : 0.0);
    std::printf("%-34s %10.1f MB\n", "  of it before opening the table", baseKiB / 1024.0);
    std::printf("%-34s %10.1f MB\n", "peak resident memory", peakKiB / 1024.0);
    std::printf("%-34s %10d\n", "records shown at the end", table.recordCount());
    return 0;
}
