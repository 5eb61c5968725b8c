#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <algorithm>

// What the benchmarks share: the seeded address database, timing, memory
// readings and the sqlite3 shell as the anchor.

struct ShellRun
{
    double seconds = 0;
    long residentKiB = 0;
};

// Runs one statement in the sqlite3 shell on file, its output thrown away.
// Widget benchmarks draw offscreen unless QT_QPA_PLATFORM says otherwise;
// call it before the application object exists.
void drawOffscreenByDefault();

ShellRun runSqliteShell(const QString &file, const QString &statement);
// Runs a program (command's first word, a path) with its standard output
// into output: its time and peak memory.
ShellRun runMeasured(const QStringList &command, const QString &output = QStringLiteral("/dev/null"));

// A value of /proc/self/status in KiB ("VmRSS", "VmHWM").
long statusKiB(const char *key);

// The address database of the size the command line asks for ("bench
// [records] [folder]", 1,000,000 records in the temporary folder by default),
// generated on first use; empty after a wrong call, which is reported. The
// benchmark's title is printed first, and numbers and dates read as a Swiss
// user's.
QString addressDatabase(const char *title, const QStringList &arguments, int *count = nullptr);

class Engine;

// A new database file with the address schema's tables and indexes.
void CreateAddressDatabase(const QString &file);

// A database file with its log and index files.
void removeDatabase(const QString &file);

// Runs program with arguments, its output into outputFile (thrown away when
// empty) and input on its standard input; false unless it ended with 0.
bool runProgram(const QString &program, const QStringList &arguments, const QString &outputFile = QString(),
                const QByteArray &input = QByteArray());

// The word plantRareWord leaves in exactly one record.
QString rareWord();

// Puts the rare word into the Remark of exactly one record, three quarters
// into the table, for the text searches to find; returns that record's Id.
int plantRareWord(Engine &engine, int count);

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

// The best of a few runs, so that a busy machine disturbs the figure less;
// prepare runs untimed before each.
template<typename Prepare, typename Operation>
double bestOf(int runs, Prepare prepare, Operation operation)
{
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        prepare();
        const double seconds = timed(operation);
        best = run == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

ShellRun bestShellRun(int runs, const QString &file, const QString &statement);
