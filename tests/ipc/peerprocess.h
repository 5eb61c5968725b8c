#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QWindow>

// A program started for a test, its stdout read line by line; ended (and
// waited for) when the object goes.
class PeerProcess
{
public:
    // The peer test program with the given WM_CLASS class and title.
    static QStringList peerArguments(const QString &className, const QString &title);
    static QString peerProgram();

    PeerProcess(const QString &program, const QStringList &arguments);
    ~PeerProcess();

    bool started() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    QProcess &process() { return m_process; }

    // Runs the event loop until a line beginning with `prefix` arrives and
    // returns the rest of it; null when none came within the time.
    QByteArray waitForLine(const QByteArray &prefix, int timeoutMs = 5000);
    // The rest of the last line seen so far that begins with `prefix`.
    QByteArray lastLine(const QByteArray &prefix);
    // The peer's window id from its "ready" line.
    WId waitForReady(int timeoutMs = 5000);
    bool waitForExit(int timeoutMs = 5000);

private:
    void readLines();

    QProcess m_process;
    QList<QByteArray> m_lines;
    qsizetype m_consumed = 0;
};

// What a run of velmora-send gave: its exit code and its printed result.
struct SendRun
{
    int exitCode = -1;
    QByteArray output;
};

// Runs velmora-send while this process's event loop keeps answering.
SendRun runVelmoraSend(const QStringList &arguments);
