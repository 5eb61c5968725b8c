#include "benchsupport.h"

#include "addressgenerator.h"

#include "database/adolib/adolib.h"
#include "database/engines/connection.h"
#include "database/engines/engine.h"
#include "database/schema/schemas.h"
#include "foundation/localtime.h"

#include <QDir>
#include <QLocale>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <vector>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr std::uint64_t Seed = 4711;

} // namespace

ShellRun runMeasured(const QStringList &command, const QString &output)
{
    ShellRun run;
    QList<QByteArray> words;
    for (const QString &word : command)
        words.append(word.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray target = output.toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, target.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    if (posix_spawn(&child, argv.front(), &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.residentKiB = usage.ru_maxrss;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

ShellRun runSqliteShell(const QString &file, const QString &statement)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        std::fprintf(stderr, "sqlite3 shell not found; install the sqlite3 package\n");
        return ShellRun();
    }
    return runMeasured({shell, QStringLiteral("-batch"), file, statement});
}

ShellRun bestShellRun(int runs, const QString &file, const QString &statement)
{
    ShellRun best = runSqliteShell(file, statement);
    for (int run = 1; run < runs; ++run) {
        const ShellRun next = runSqliteShell(file, statement);
        if (next.seconds < best.seconds)
            best = next;
    }
    return best;
}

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

void drawOffscreenByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void CreateAddressDatabase(const QString &file)
{
    CreateJetDatabase(file);
    TADOLib lib;
    Connection connection;
    lib.DBCom = AddressSchema();
    lib.ADOOpen(&connection, file);
    lib.CreateAllTables();
    connection.close();
}

void removeDatabase(const QString &file)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QString::fromLatin1(suffix));
}

bool runProgram(const QString &program, const QStringList &arguments, const QString &outputFile,
                const QByteArray &input)
{
    QProcess process;
    process.setStandardOutputFile(outputFile.isEmpty() ? QProcess::nullDevice() : outputFile);
    process.start(program, arguments);
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QByteArray errors = process.readAllStandardError();
    if (!errors.isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), errors.left(300).constData());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString addressDatabase(const char *title, const QStringList &arguments, int *countOut)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    std::printf("%s\n", title);
    PinLocalTimeZone();
    const int count = arguments.size() > 1 ? arguments.at(1).toInt() : 1000000;
    if (count < 2) {
        std::fprintf(stderr, "usage: %s [records >= 2] [folder]\n",
                     qPrintable(QFileInfo(arguments.value(0)).fileName()));
        return {};
    }
    if (countOut)
        *countOut = count;
    const QString folder = arguments.size() > 2 ? arguments.at(2) : QDir::tempPath();
    const QString file = folder + QStringLiteral("/Address-") + QString::number(count) + QStringLiteral(".mdb");
    std::printf("%d address records, seed %llu\n", count, static_cast<unsigned long long>(Seed));
    if (!QFileInfo::exists(file)) {
        const double seconds = timed([&] {
            CreateAddressDatabase(file);
            Connection connection;
            connection.setConnectionString(file);
            connection.open();
            GenerateAddresses(*connection.engine(), count, Seed);
            connection.close();
        });
        std::printf("generated in %.1f s\n", seconds);
    }
    std::printf("database %s, %.0f MB\n\n", qPrintable(file), QFileInfo(file).size() / 1048576.0);
    return file;
}

QByteArray benchLabel(const char *text, int width)
{
    return QString::fromUtf8(text).leftJustified(width).toUtf8();
}

void printFigure(const char *what, double seconds, double anchorSeconds)
{
    std::printf("%s %10.3f s %16.4f\n", benchLabel(what).constData(), seconds,
                anchorSeconds > 0 ? seconds / anchorSeconds : 0.0);
}

QString rareWord()
{
    return QStringLiteral("Zauberwort");
}

int plantRareWord(Engine &engine, int count)
{
    const QString word = rareWord();
    const int id = count * 3 / 4;
    engine.exec(QStringLiteral("UPDATE Address SET Remark = NULL WHERE Remark = ?"), {word});
    engine.exec(QStringLiteral("UPDATE Address SET Remark = ? WHERE Id = ?"), {word, id});
    return id;
}
