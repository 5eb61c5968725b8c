#include "programs/scrivane/rtfmain.h"

#include "foundation/siteaddresses.h"
#include "foundation/widgets/userguide.h"
#include "foundation/widgets/guarded.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

TRtfMain::TRtfMain(QWidget *parent)
    : TRtfForm(parent)
{
    setObjectName(QStringLiteral("RtfMain"));
    mnHelp()->menuAction()->setVisible(true);
    AddUserGuideEntry(mnHelp());
    mnHome()->setVisible(true);
    mnInfo()->setVisible(true);
    setHomepage(SiteAddresses::homepage());
    connect(mnInfo(), &QAction::triggered, this, Guarded([this] { mnInfoClick(); }));
}

void TRtfMain::mnInfoClick()
{
    if (m_aboutBox)
        m_aboutBox->exec();
}
