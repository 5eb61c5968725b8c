#include "foundation/siteaddresses.h"

#include "foundation/settings.h"

namespace SiteAddresses {

QString homepage()
{
    return ReadIniValue(QString(), QStringLiteral("Homepage"),
                        QStringLiteral("https://www.velmora.example.invalid/"));
}

namespace {

// A page below the homepage, unless configured.
QString homepagePage(const QString &key, const QString &path)
{
    QString home = homepage();
    if (!home.endsWith(QLatin1Char('/')))
        home += QLatin1Char('/');
    return ReadIniValue(QString(), key, home + path);
}

} // namespace

QString support()
{
    return homepagePage(QStringLiteral("Support"), QStringLiteral("support"));
}

QString download()
{
    return homepagePage(QStringLiteral("Download"), QStringLiteral("download"));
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
