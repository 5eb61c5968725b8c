#include "database_ui/wait/waitprogress.h"

#include "database_ui/wait/frmwait.h"

#include <QCoreApplication>
#include <QProgressBar>

void WaitProgress::started(int records)
{
    m_wait.pb->setMaximum(records);
}

void WaitProgress::advanced(int written)
{
    m_wait.pb->setValue(written);
}

bool WaitProgress::aborted()
{
    QCoreApplication::processEvents();
    return m_wait.Terminated();
}
