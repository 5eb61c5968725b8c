#include "web/webendpoints.h"

#include "foundation/settings.h"

namespace {

QString endpoint(const QString &key, const QString &fallback)
{
    return ReadIniValue(QString(), key, fallback);
}

// A page below the homepage, unless configured.
QString homepagePage(const QString &key, const QString &path)
{
    QString home = productHomepage();
    if (!home.endsWith(u'/'))
        home += u'/';
    return endpoint(key, home + path);
}

} // namespace

QString productHomepage()
{
    return endpoint(QStringLiteral("Homepage"), QStringLiteral("https://www.velmora.example.invalid/"));
}

QStringList defaultLinkList()
{
    return {
        u"Home=" + productHomepage(),
        u"Support=" + homepagePage(QStringLiteral("Support"), QStringLiteral("support")),
        u"Download=" + homepagePage(QStringLiteral("Download"), QStringLiteral("download")),
        u"Shop=" + endpoint(QStringLiteral("Shop"), QStringLiteral("https://shop.velmora.example.invalid/")),
    };
}
