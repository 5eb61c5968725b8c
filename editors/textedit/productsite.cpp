#include "editors/textedit/productsite.h"

#include "foundation/settings.h"

namespace ProductSite {

QString homepage()
{
    return ReadIniValue(QString(), QStringLiteral("Homepage"),
                        QStringLiteral("https://www.velmora.example.invalid/"));
}

QString support()
{
    QString home = homepage();
    if (!home.endsWith(u'/'))
        home += u'/';
    return ReadIniValue(QString(), QStringLiteral("Support"), home + QStringLiteral("support"));
}

QString shop()
{
    return ReadIniValue(QString(), QStringLiteral("Shop"),
                        QStringLiteral("https://shop.velmora.example.invalid/"));
}

} // namespace ProductSite
