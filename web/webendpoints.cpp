#include "web/webendpoints.h"

#include "foundation/settings.h"

namespace {

QString endpoint(const QString &name, const QString &fallback)
{
    return ReadSetting(QStringLiteral("#t\\Web"), name, fallback);
}

} // namespace

QString productHomepage()
{
    return endpoint(QStringLiteral("Homepage"), QStringLiteral("https://www.example.invalid/"));
}

QStringList defaultLinkList()
{
    return {
        u"Home=" + productHomepage(),
        u"Support="
            + endpoint(QStringLiteral("Support"), QStringLiteral("https://www.example.invalid/support")),
        u"Download="
            + endpoint(QStringLiteral("Download"), QStringLiteral("https://www.example.invalid/download")),
        u"Shop=" + endpoint(QStringLiteral("Shop"), QStringLiteral("https://shop.example.invalid/")),
    };
}
