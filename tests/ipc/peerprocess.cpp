#include "peerprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

QString PeerProcess::peerProgram()
{
    return QStringLiteral(IPC_PEER_PROGRAM);
}

QStringList PeerProcess::peerArguments(const QString &className, const QString &title)
{
    return {QStringLiteral("--class"), className, QStringLiteral("--title"), title};
}

PeerProcess::PeerProcess(const QString &program, const QStringList &arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    m_process.waitForStarted(5000);
}

PeerProcess::~PeerProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void PeerProcess::readLines()
{
    while (m_process.canReadLine())
        m_lines.append(m_process.readLine().trimmed());
}

QByteArray PeerProcess::waitForLine(const QByteArray &prefix, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        readLines();
        while (m_consumed < m_lines.size()) {
            const QByteArray &line = m_lines.at(m_consumed++);
            if (line.startsWith(prefix))
                return line.mid(prefix.size()).trimmed();
        }
        if (deadline.hasExpired())
            return QByteArray();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_process.waitForReadyRead(10);
    }
}

QByteArray PeerProcess::lastLine(const QByteArray &prefix)
{
    QCoreApplication::processEvents();
    m_process.waitForReadyRead(50);
    readLines();
    for (auto it = m_lines.crbegin(); it != m_lines.crend(); ++it) {
        if (it->startsWith(prefix))
            return it->mid(prefix.size()).trimmed();
    }
    return QByteArray();
}

WId PeerProcess::waitForReady(int timeoutMs)
{
    return waitForLine("ready", timeoutMs).toULongLong();
}

bool PeerProcess::waitForExit(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_process.waitForFinished(10);
    }
    return m_process.state() == QProcess::NotRunning;
}

SendRun runVelmoraSend(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(VELMORA_SEND_PROGRAM), arguments);
    if (!process.waitForStarted(5000))
        return {};
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return {process.exitCode(), process.readAllStandardOutput().trimmed()};
}
