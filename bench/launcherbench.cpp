// The launcher's start: CPU time against the number of buttons in the button
// file (offscreen, in this process), and the resident memory of the real
// program right after its window shows, set against a bare Qt window (on the
// X display given by DISPLAY; run it under tests/own-display.sh). The bare
// window is a program of its own: linking the web engine alone sets up OpenGL
// when the application object is made.
#include "foundation/folders.h"
#include "foundation/ipc/windowfinder.h"
#include "foundation/widgets/velmoraapplication.h"
#include "launcher/buttonlist.h"
#include "launcher/velmoramain.h"

#include <QDir>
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

// Starts a program with a fresh home and reads its memory once its window
// with the given class has shown and a second has passed.
long memoryAfterStart(const QString &program, const QStringList &arguments, const QString &windowClass)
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
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return 0;
    const WId window = waitForTopLevelWindow(WindowSpec(windowClass, QString()), 100);
    QThread::sleep(1);
    const long kib = window ? residentKiB(process.processId()) : 0;
    process.kill();
    process.waitForFinished(5000);
    return kib;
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
    const long velmora = memoryAfterStart(QStringLiteral(VELMORA_PROGRAM), {}, QStringLiteral("TVelmoraMain"));
    const long bare = memoryAfterStart(QStringLiteral(BARE_WINDOW_PROGRAM), {}, QStringLiteral("TBareWindow"));
    std::printf("\nResident memory one second after the window shows\n");
    std::printf("  velmora      %6.1f MB\n  bare window  %6.1f MB\n  ratio        %6.2f\n",
                velmora / 1024.0, bare / 1024.0, bare ? double(velmora) / bare : 0.0);
    return 0;
}
