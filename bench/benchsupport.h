#pragma once

#include <QElapsedTimer>
#include <QString>

// What the benchmarks share: the seeded address database, timing, memory
// readings and the sqlite3 shell as the anchor.

struct ShellRun
{
    double seconds = 0;
    long residentKiB = 0;
};

// Runs one statement in the sqlite3 shell on file, its output thrown away.
ShellRun runSqliteShell(const QString &file, const QString &statement);

// A value of /proc/self/status in KiB ("VmRSS", "VmHWM").
long statusKiB(const char *key);

// The address database of count records in folder, generated on first use.
QString addressDatabase(int count, const QString &folder);

// Text padded by characters, not bytes, so umlauts keep columns straight.
QByteArray benchLabel(const char *text, int width = 40);

// Prints one measured figure against its anchor.
void printFigure(const char *what, double seconds, double anchorSeconds);

template<typename Operation>
double timed(Operation operation)
{
    QElapsedTimer timer;
    timer.start();
    operation();
    return timer.nsecsElapsed() / 1e9;
}
