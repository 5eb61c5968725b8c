#include "programs/scrivane/rtfmain.h"

#include "foundation/settings.h"
#include "foundation/widgets/velmoraapplication.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

TRtfMain::TRtfMain(QWidget *parent)
    : TRtfForm(parent)
{
    setObjectName(QStringLiteral("RtfMain"));
    mnHelp()->menuAction()->setVisible(true);
    mnHome()->setVisible(true);
    mnInfo()->setVisible(true);
    // The maker's homepage, configurable like the launcher's.
    setHomepage(ReadIniValue(QString(), QStringLiteral("Homepage"),
                             QStringLiteral("https://www.velmora.example.invalid/")));
    connect(mnInfo(), &QAction::triggered, this, [this] {
        try {
            mnInfoClick();
        } catch (...) {
            ShowCurrentException();
        }
    });
}

void TRtfMain::mnInfoClick()
{
    if (m_aboutBox)
        m_aboutBox->exec();
}
