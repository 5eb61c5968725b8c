#include "web/webendpoints.h"

#include "foundation/siteaddresses.h"

QStringList defaultLinkList()
{
    return {
        u"Home=" + SiteAddresses::homepage(),
        u"Support=" + SiteAddresses::support(),
        u"Download=" + SiteAddresses::download(),
        u"Shop=" + SiteAddresses::shop(),
    };
}
