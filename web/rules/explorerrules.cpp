#include "web/rules/explorerrules.h"

#include <QDir>
#include <QStringList>

QString itemPath(const QString &folder, const QString &displayName)
{
    QString path = folder + u'/' + displayName;
    const int doubled = path.indexOf(u"//");
    if (doubled >= 0)
        path.remove(doubled, 1);
    return path;
}

int toggledPanelWidth(int stripWidth, int panelWidth)
{
    return stripWidth + 5 < panelWidth ? stripWidth : 200;
}

bool createNestedFolder(const QString &parent, const QString &name)
{
    QString relative = name;
    relative.replace(u'\\', u'/');
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &part : parts) {
        if (part == u"." || part == u"..")
            return false;
    }
    return QDir(parent).mkpath(parts.join(u'/'));
}
