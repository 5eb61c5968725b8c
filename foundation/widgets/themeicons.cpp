#include "foundation/widgets/themeicons.h"

#include <QIcon>

using namespace Qt::StringLiterals;

void InstallIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(u":/icons"_s))
        QIcon::setThemeSearchPaths(paths << u":/icons"_s);
    QIcon::setFallbackThemeName(u"velmora"_s);
    // Without a desktop session there is no theme at all.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor"_L1)
        QIcon::setThemeName(u"velmora"_s);
}
