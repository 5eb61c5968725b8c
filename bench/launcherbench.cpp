// The launcher's start: CPU time against the number of buttons in the button
// file (offscreen, in this process), and the resident memory of the real
// program one second after its window shows and the time to that window,
// set against a bare Qt window (on the X display given by DISPLAY; run it
// under tests/own-display.sh). The bare window is a program of its own.
#include "foundation/folders.h"
#include "foundation/ipc/windowfinder.h"
#include "foundation/widgets/velmoraapplication.h"
#include "launcher/buttonlist.h"
#include "launcher/velmoramain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

long residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// The best of three starts of a main window built from a file of n buttons.
double startSeconds(int buttons)
{
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("setup"));
    QFile file(program.filePath(QStringLiteral("setup/_bt_mini.ini")));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write("@a=Alles,1\r\n");
    for (int i = 0; i < buttons; ++i)
        file.write(QStringLiteral("acShell_%1=Knopf %1,*\r\n").arg(i).toUtf8());
    file.close();
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        SetButtonFile(QStringLiteral("setup/_bt_mini.ini"));
        const double start = cpuSeconds();
        TVelmoraMain main(program.path());
        main.show();
        QCoreApplication::processEvents();
        best = std::min(best, cpuSeconds() - start);
    }
    return best;
}

struct StartFigures
{
    double windowSeconds = 0;   // from the start to the window found
    long residentKiB = 0;       // one second later
};

// Starts a program with a fresh home, times it until its window with the
// given class shows and reads its memory a second later.
StartFigures startFigures(const QString &program, const QStringList &arguments, const QString &windowClass)
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return {};
    const WId window = waitForTopLevelWindow(WindowSpec(windowClass, QString()), 1000, 1);
    StartFigures figures;
    figures.windowSeconds = timer.nsecsElapsed() / 1e9;
    QThread::sleep(1);
    figures.residentKiB = window ? residentKiB(process.processId()) : 0;
    process.kill();
    process.waitForFinished(5000);
    return figures;
}

// The best of three starts: the least memory and the quickest window.
StartFigures bestStart(const QString &program, const QString &windowClass)
{
    StartFigures best;
    for (int run = 0; run < 3; ++run) {
        const StartFigures figures = startFigures(program, {}, windowClass);
        if (run == 0 || figures.windowSeconds < best.windowSeconds)
            best.windowSeconds = figures.windowSeconds;
        if (run == 0 || figures.residentKiB < best.residentKiB)
            best.residentKiB = figures.residentKiB;
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VelmoraApplication app(argc, argv);
    QTemporaryDir data;
    SetDataFolder(data.path() + QLatin1Char('/'));
    SetDocFolder(data.path() + QStringLiteral("/docs/"));

    std::printf("Start-up CPU time by buttons in the button file (best of 3)\n");
    double first = 0;
    for (int buttons : {1000, 10000, 100000}) {
        const double seconds = startSeconds(buttons);
        if (!first)
            first = seconds;
        std::printf("  %7d buttons  %8.3f s  %6.2f µs a button  (%.1f× the 1,000-button start)\n",
                    buttons, seconds, seconds / buttons * 1e6, seconds / first);
    }

    if (display.isEmpty()) {
        std::printf("\nMemory: needs an X display (tests/own-display.sh %s)\n", argv[0]);
        return 0;
    }
    qputenv("DISPLAY", display);
    const StartFigures velmora = bestStart(QStringLiteral(VELMORA_PROGRAM), QStringLiteral("TVelmoraMain"));
    const StartFigures bare = bestStart(QStringLiteral(BARE_WINDOW_PROGRAM), QStringLiteral("TBareWindow"));
    std::printf("\nResident memory one second after the window shows (best of 3)\n");
    std::printf("  velmora      %6.1f MB\n  bare window  %6.1f MB\n  ratio        %6.2f\n",
                velmora.residentKiB / 1024.0, bare.residentKiB / 1024.0,
                bare.residentKiB ? double(velmora.residentKiB) / bare.residentKiB : 0.0);
    std::printf("\nFrom the start to the window (best of 3)\n");
    std::printf("  velmora      %6.3f s\n  bare window  %6.3f s\n  ratio        %6.2f\n", velmora.windowSeconds,
                bare.windowSeconds, bare.windowSeconds > 0 ? velmora.windowSeconds / bare.windowSeconds : 0.0);
    return 0;
}
