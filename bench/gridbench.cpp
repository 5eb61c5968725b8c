// The grid frame over a large Address table, offscreen: from exec to the
// first painted rows, Ctrl+End and Ctrl+Home, paging down 10,000 rows, and
// the memory it takes, set against opening the table alone. Saves a picture
// of the frame as frame-<records>.png beside the database.
//
//   grid_bench [records] [folder]

#include "benchsupport.h"
#include "gridpaint.h"

#include "database/dataset/sqltable.h"
#include "database/engines/connection.h"
#include "database_ui/frame/tdbframe.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>

#include <cstdio>

namespace {

constexpr int Runs = 3;

void press(QWidget &widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(&widget, &up);
}

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenByDefault();
    QApplication application(argc, argv);
    int count = 0;
    const QString file = addressDatabase("Grid benchmark", application.arguments(), &count);
    if (file.isEmpty())
        return 2;

    Connection connection;
    connection.setConnectionString(file);
    connection.open();
    const double open = bestOf(Runs, [] {}, [&] {
        SqlTable table(connection.engine(), QStringLiteral("Address"));
        table.open();
    });

    SqlTable table(connection.engine(), QStringLiteral("Address"));
    TDBFrame frame;
    TDBGrid &grid = *frame.DBGrid();
    frame.resize(1200, 800);
    frame.show();
    const double firstPaint = timed([&] {
        table.open();
        frame.exec(&table, QString());
        paintGrid(grid);
    });
    const double rebind = bestOf(Runs, [&] { frame.exec(static_cast<DataSet *>(nullptr), QString()); }, [&] {
        frame.exec(&table, QString());
        paintGrid(grid);
    });
    grid.setFocus();
    const double toLast = bestOf(Runs, [&] { press(grid, Qt::Key_Home, Qt::ControlModifier); }, [&] {
        press(grid, Qt::Key_End, Qt::ControlModifier);
        paintGrid(grid);
    });
    const int lastRecNo = table.recNo();
    const double toFirst = bestOf(Runs, [&] { press(grid, Qt::Key_End, Qt::ControlModifier); }, [&] {
        press(grid, Qt::Key_Home, Qt::ControlModifier);
        paintGrid(grid);
    });
    int pages = 0;
    const double paging = timed([&] {
        while (table.recNo() < 10000 && pages < 10000) {
            press(grid, Qt::Key_PageDown);
            paintGrid(grid);
            ++pages;
        }
    });
    const long residentKiB = statusKiB("VmRSS");
    const QString picture = QFileInfo(file).absolutePath() + QStringLiteral("/frame-") + QString::number(count)
        + QStringLiteral(".png");
    QCoreApplication::processEvents();
    const bool saved = frame.grab().save(picture);

    std::printf("%s %12s %16s\n", benchLabel("").constData(), "time", "ratio to open");
    printFigure("open the table alone", open, open);
    printFigure("open, exec and paint the first rows", firstPaint, open);
    printFigure("exec on an open table and paint", rebind, open);
    printFigure("Ctrl+End to the last record", toLast, open);
    printFigure("Ctrl+Home back to the first", toFirst, open);
    std::printf("%s %10.0f pages/s (%d pages to record %d)\n", benchLabel("PageDown").constData(),
                paging > 0 ? pages / paging : 0.0, pages, table.recNo());
    std::printf("%s %10.1f MB\n", benchLabel("resident memory, grid shown").constData(), residentKiB / 1024.0);
    std::printf("%s %10d of %d\n", benchLabel("last record reached").constData(), lastRecNo, count);
    std::printf("%s %s\n", benchLabel("picture").constData(), saved ? qPrintable(picture) : "not saved");
    return 0;
}
