#include "web/rules/addressbox.h"

int indexOfAddress(const QStringList &entries, const QString &address)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).compare(address, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

GoTest goTestFromCode(int noRef)
{
    switch (noRef) {
    case 1:
        return GoTest::Contained;
    case 2:
        return GoTest::Equal;
    default:
        return GoTest::Always;
    }
}

bool goSkips(const QString &shown, const QString &url, GoTest test)
{
    if (url.isEmpty())
        return true;
    switch (test) {
    case GoTest::Contained:
        return shown.toLower().contains(url.toLower());
    case GoTest::Equal:
        return shown.compare(url, Qt::CaseInsensitive) == 0;
    case GoTest::Always:
        break;
    }
    return false;
}

void fileAddress(QStringList &entries, const QString &address)
{
    const int known = indexOfAddress(entries, address);
    if (known >= 0)
        entries.move(known, 0);
    else
        entries.prepend(address);
}

QString progressText(int progress, int maximum, const QString &location)
{
    if (maximum == 0)
        return location;
    return QString::number(progress * 100 / maximum) + u'%';
}
