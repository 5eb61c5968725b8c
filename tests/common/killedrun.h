#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

// Runs a program as a child process and kills it with SIGKILL at a random
// moment of its work, for the tests of what a crash leaves behind. The
// moments come from a seed that is printed, so a failing round can be
// repeated with VELMORA_KILL_SEED.
class KilledRun
{
public:
    KilledRun()
    {
        bool given = false;
        const quint32 seed = qEnvironmentVariable("VELMORA_KILL_SEED").toUInt(&given);
        m_seed = given ? seed : QRandomGenerator::global()->generate();
        m_random.seed(m_seed);
        std::printf("VELMORA_KILL_SEED=%u\n", m_seed);
    }

    quint32 seed() const { return m_seed; }

    // Runs the program to its end; its exit code, -1 when it crashed or hung.
    // The time it took bounds the moments of the kills that follow.
    int complete(const QString &program, const QStringList &arguments)
    {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(program, arguments);
        const bool finished = process.waitForFinished(600000);
        m_lastOutput = process.readAllStandardOutput() + process.readAllStandardError();
        m_duration = qMax<qint64>(timer.elapsed(), 1);
        return finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Starts the program and kills it after a random share of the last
    // complete run's time. True when the kill came before the program ended.
    bool killSomewhere(const QString &program, const QStringList &arguments)
    {
        return killWithin(program, arguments, m_duration);
    }

    // The same within the first span milliseconds, for a program that never
    // ends on its own.
    bool killWithin(const QString &program, const QStringList &arguments, qint64 span)
    {
        const qint64 after = qint64(m_random.bounded(quint32(span)));
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForStarted())
            return false;
        // Taken now: once the program ended and was waited for, the process
        // id reads 0, and kill(0) would hit this whole process group.
        const pid_t child = pid_t(process.processId());
        QThread::msleep(quint64(after));
        // Without an event loop only a wait notices that the program ended.
        const bool running = child > 0 && !process.waitForFinished(0);
        if (running)
            ::kill(child, SIGKILL);
        process.waitForFinished();
        m_lastOutput = process.readAllStandardOutput() + process.readAllStandardError();
        return running;
    }

    QByteArray lastOutput() const { return m_lastOutput; }

private:
    quint32 m_seed = 0;
    QRandomGenerator m_random;
    qint64 m_duration = 1;
    QByteArray m_lastOutput;
};
