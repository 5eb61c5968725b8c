#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT, as a session's logout or a service manager sends them,
// close the windows the way the user would: placements are saved and unsaved
// documents are asked for instead of lost. A refused close keeps the program
// running. One instance at a time; the signal handler only writes a byte to
// a pipe, the closing happens in the event loop.
class TerminationRequest : public QObject
{
    Q_OBJECT

public:
    explicit TerminationRequest(QObject *parent = nullptr);
    ~TerminationRequest() override;

private:
    void closeWindows();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};
