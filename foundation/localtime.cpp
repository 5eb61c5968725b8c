#include "foundation/localtime.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

void PinLocalTimeZone()
{
    static const char zoneFile[] = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(zoneFile)))
        return;
    qputenv("TZ", QByteArray(":") + zoneFile);
    tzset();
}
