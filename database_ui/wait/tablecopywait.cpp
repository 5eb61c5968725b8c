#include "database_ui/wait/tablecopywait.h"

#include "database_ui/wait/frmwait.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

TableCopyWait::TableCopyWait() = default;

TableCopyWait::~TableCopyWait()
{
    if (m_wait)
        m_wait->Close();
}

bool TableCopyWait::advance(const QString &table, qint64 done, qint64 total)
{
    if (!m_wait) {
        m_wait = std::make_unique<TfrmWait>();
        m_wait->setBackgroundModeAvailable(false);
        m_wait->Show(QStringLiteral("Die Daten werden übernommen …"));
    }
    if (table.isEmpty()) {
        m_wait->lMessage->setText(QStringLiteral("Die Access-Datenbank wird gelesen …"));
        // No count yet: the bar only shows that the work goes on.
        m_wait->pb->setMaximum(0);
    } else {
        m_wait->lMessage->setText(QStringLiteral("Die Tabelle \"%1\" wird übernommen …").arg(table));
        // A Jet file of 2 GB at most holds far fewer records than an int counts.
        m_wait->pb->setMaximum(int(std::max<qint64>(total, 1)));
        m_wait->pb->setValue(int(std::min(done, total)));
    }
    QCoreApplication::processEvents();
    return !m_wait->Terminated();
}
