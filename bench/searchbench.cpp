// The search form over a large Address table, offscreen: from the filter
// button to the first painted rows of the filtered grid, for a search text
// over the five address search fields and for the quick filter
// "Flag_Customer=1", each set against setting the same filter on the table
// and counting its records; and the local search of a rare word set against
// DBFindText alone.
//
//   search_bench [records] [folder]

#include "benchsupport.h"
#include "gridpaint.h"

#include "database/dataset/sqltable.h"
#include "database/dbmod/textsearch.h"
#include "database/engines/connection.h"
#include "database/engines/engine.h"
#include "database_ui/search/tdbsearchform.h"

#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int Runs = 3;

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenByDefault();
    QApplication application(argc, argv);
    int count = 0;
    const QString file = addressDatabase("Search form benchmark", application.arguments(), &count);
    if (file.isEmpty())
        return 2;

    Connection connection;
    connection.setConnectionString(file);
    connection.open();
    Engine &engine = *connection.engine();
    const int rareRecord = plantRareWord(engine, count);

    SqlTable table(&engine, QStringLiteral("Address"));
    table.open();
    TdbSearchForm form;
    form.resize(1200, 800);
    form.setDb(&table, QString());
    form.SearFields = QStringLiteral("Id,AddrId,Company,Name,Firstname");
    form.QFilterAdd(QStringLiteral("Kunden"), QStringLiteral("Flag_Customer=1"));
    form.show();
    auto *text = form.findChild<QComboBox *>(QStringLiteral("eSearch"));
    auto *quick = form.findChild<QComboBox *>(QStringLiteral("sQFilter"));
    auto *filterButton = form.findChild<QToolButton *>(QStringLiteral("btFilter"));
    auto *searchButton = form.findChild<QToolButton *>(QStringLiteral("btSearch"));
    TDBGrid &grid = *form.DBFrame()->DBGrid();

    // The anchor: the filter the form built, set on the table and counted.
    SqlTable counted(&engine, QStringLiteral("Address"));
    counted.open();
    const auto countFilter = [&](const QString &filter) {
        int records = 0;
        const double seconds = bestOf(Runs, [&] { counted.setFiltered(false); }, [&] {
            counted.setFilterText(filter);
            counted.setFiltered(true);
            records = counted.recordCount();
        });
        return std::make_pair(seconds, records);
    };
    const auto unfiltered = [&] { table.setFiltered(false); };
    const auto filterAndPaint = [&] {
        filterButton->click();
        paintGrid(grid);
    };

    text->setEditText(QStringLiteral("mül"));
    quick->setCurrentIndex(-1);
    const double searchSeconds = bestOf(Runs, unfiltered, filterAndPaint);
    const QString searchFilter = form.Filter;
    const QString searchCounter = form.DBFrame()->DBNavi()->recordCounterText();
    const auto [searchAnchor, searchRecords] = countFilter(searchFilter);

    text->setEditText(QString());
    quick->setCurrentIndex(0);
    const double quickSeconds = bestOf(Runs, unfiltered, filterAndPaint);
    const QString quickFilter = form.Filter;
    const auto [quickAnchor, quickRecords] = countFilter(quickFilter);

    unfiltered();
    quick->setCurrentIndex(-1);
    bool found = false;
    const double findSeconds = bestOf(Runs, [&] { table.first(); }, [&] { found = DBFindText(&table, rareWord().toLower()); });
    text->setEditText(rareWord().toLower());
    const double localSeconds = bestOf(Runs, [&] {
        table.first();
        form.SearchStr.clear();
    }, [&] { searchButton->click(); });
    const int localRecNo = table.recNo();

    std::printf("search filter: %s\n  %d records, counter %s\n", qPrintable(searchFilter), searchRecords,
                qPrintable(searchCounter));
    std::printf("quick filter: %s\n  %d records\n", qPrintable(quickFilter), quickRecords);
    std::printf("local search: %s at record %d\n\n", found ? "found" : "NOT FOUND", localRecNo);
    std::printf("%s %12s %16s\n", benchLabel("").constData(), "time", "ratio to anchor");
    printFigure("filter set and counted: search text", searchAnchor, searchAnchor);
    printFigure("btFilter to painted rows: search text", searchSeconds, searchAnchor);
    printFigure("filter set and counted: quick filter", quickAnchor, quickAnchor);
    printFigure("sQFilter to painted rows: quick filter", quickSeconds, quickAnchor);
    printFigure("DBFindText of a rare word", findSeconds, findSeconds);
    printFigure("btSearch of the rare word", localSeconds, findSeconds);
    std::printf("%s %10.1f MB\n", benchLabel("peak resident memory").constData(), statusKiB("VmHWM") / 1024.0);
    return found && localRecNo == rareRecord ? 0 : 1;
}
