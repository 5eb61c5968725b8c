#include "launcher/siteaddresses.h"

#include "foundation/settings.h"

namespace SiteAddresses {

QString homepage()
{
    return ReadIniValue(QString(), QStringLiteral("Homepage"),
                        QStringLiteral("https://www.velmora.example.invalid/"));
}

QString support()
{
    QString home = homepage();
    if (!home.endsWith(QLatin1Char('/')))
        home += QLatin1Char('/');
    return ReadIniValue(QString(), QStringLiteral("Support"), home + QStringLiteral("support"));
}

QString shop()
{
    return ReadIniValue(QString(), QStringLiteral("Shop"),
                        QStringLiteral("https://shop.velmora.example.invalid/"));
}

QString updatePage()
{
    return ReadIniValue(QString(), QStringLiteral("UpdatePage"),
                        QStringLiteral("https://www.velmora.example.invalid/ver.php"));
}

} // namespace SiteAddresses
