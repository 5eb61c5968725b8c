// Filters and text search on a large Address table, each against the sqlite3
// shell running the equivalent statement on the same file in the same run.
//
//   filter_bench [records] [folder]

#include "benchsupport.h"

#include "database/dataset/sqltable.h"
#include "database/dbmod/filterconditions.h"
#include "database/dbmod/textsearch.h"
#include "database/engines/connection.h"
#include "database/engines/engine.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

namespace {

// Each figure is the best of this many runs, for both sides.
constexpr int Runs = 3;

// The search form's filter: the text framed by wildcards over its fields.
QString searchFilter(DataSet &table, const QString &text)
{
    QStringList conditions;
    for (const char *field : {"Id", "AddrId", "Company", "Name", "Firstname"}) {
        const QString condition = MakeFilterCond(&table, QString::fromLatin1(field), QStringLiteral("="),
                                                 u'*' + text + u'*');
        if (!condition.isEmpty())
            conditions.append(condition);
    }
    return conditions.join(QStringLiteral(" or "));
}

QString shellLikeAny(const QStringList &columns, const QString &pattern)
{
    QStringList terms;
    for (const QString &column : columns)
        terms.append(column + QStringLiteral(" LIKE '") + pattern + u'\'');
    return QStringLiteral("SELECT count(*) FROM Address WHERE ") + terms.join(QStringLiteral(" OR ")) + u';';
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    int count = 0;
    const QString file = addressDatabase("Filter and search benchmark", application.arguments(), &count);
    if (file.isEmpty())
        return 2;

    Connection connection;
    connection.setConnectionString(file);
    connection.open();
    Engine &engine = *connection.engine();
    plantRareWord(engine, count);

    SqlTable table(&engine, QStringLiteral("Address"));
    table.open();
    QStringList textColumns;
    for (int i = 0; i < table.fieldCount(); ++i) {
        const Field *field = table.field(i);
        if (isStringType(field->type()) || isMemoType(field->type()))
            textColumns.append(field->name());
    }

    const QString word = QStringLiteral("mül");
    const QString filter = searchFilter(table, word);
    int shown = 0;
    const auto unfiltered = [&] { table.setFiltered(false); };
    const double searchSeconds = bestOf(Runs, unfiltered, [&] {
        table.setFilterText(filter);
        table.setFiltered(true);
        shown = table.recordCount();
        table.last();
    });
    const ShellRun searchShell = bestShellRun(
        Runs, file, shellLikeAny({QStringLiteral("AddrId"), QStringLiteral("Company"), QStringLiteral("Name"),
                            QStringLiteral("Firstname")},
                           QStringLiteral("%mül%")));
    std::printf("search filter: %s\n  %d records\n", qPrintable(filter), shown);

    const double prefixSeconds = bestOf(Runs, unfiltered, [&] {
        DBFieldFilter(&table, QStringLiteral("Name"), QStringLiteral("Mei"));
        shown = table.recordCount();
        table.last();
    });
    const ShellRun prefixShell =
        bestShellRun(Runs, file, QStringLiteral("SELECT count(*) FROM Address WHERE Name LIKE 'Mei%';"));
    std::printf("prefix filter: %s\n  %d records\n", qPrintable(table.filterText()), shown);

    // A text as long as a memo may hold, compared with every record's name:
    // the comparison goes only as far as the two agree.
    const QString longText = QStringLiteral("Meier ").repeated(10923).left(65536);
    const QString longFilter = QStringLiteral("[Name] = '") + longText + u'\'';
    const double longSeconds = bestOf(Runs, unfiltered, [&] {
        table.setFilterText(longFilter);
        table.setFiltered(true);
        shown = table.recordCount();
    });
    const ShellRun longShell = bestShellRun(
        Runs, file, QStringLiteral("SELECT count(*) FROM Address WHERE Name = '") + longText
                        + QStringLiteral("' COLLATE NOCASE;"));
    std::printf("long text filter: [Name] = 65536 characters\n  %d records\n", shown);

    table.setFiltered(false);
    table.first();
    bool found = false;
    const double findSeconds = bestOf(Runs, [&] { table.first(); },
                                      [&] { found = DBFindText(&table, rareWord().toLower()); });
    const ShellRun findShell =
        bestShellRun(Runs, file, shellLikeAny(textColumns, u'%' + rareWord().toLower() + u'%'));
    std::printf("text search: %s at record %d\n\n", found ? "found" : "NOT FOUND", table.recNo());

    std::printf("%-40s %12s %18s\n", "", "time", "ratio to shell");
    printFigure("sqlite3 shell: search filter count", searchShell.seconds, searchShell.seconds);
    printFigure("search filter, count and last record", searchSeconds, searchShell.seconds);
    printFigure("sqlite3 shell: prefix filter count", prefixShell.seconds, prefixShell.seconds);
    printFigure("prefix filter, count and last record", prefixSeconds, prefixShell.seconds);
    printFigure("sqlite3 shell: long text comparison", longShell.seconds, longShell.seconds);
    printFigure("long text filter, count", longSeconds, longShell.seconds);
    printFigure("sqlite3 shell: like over text columns", findShell.seconds, findShell.seconds);
    printFigure("DBFindText of a rare word", findSeconds, findShell.seconds);
    std::printf("%-40s %10.1f MB\n", "peak resident memory", statusKiB("VmHWM") / 1024.0);
    return found ? 0 : 1;
}
