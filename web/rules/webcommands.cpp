#include "web/rules/webcommands.h"

QString WebCommand::windowClass()
{
    return QStringLiteral("TWebForm");
}

QString WebCommand::windowTitle(qint64 launcherProcess)
{
    return QStringLiteral("Velmora Web %1").arg(launcherProcess);
}
