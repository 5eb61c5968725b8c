#include "web/rules/linklines.h"

#include "foundation/texts.h"

namespace {

QString nameOf(const QString &line)
{
    const int equals = line.indexOf(u'=');
    return equals > 0 ? line.left(equals) : QString();
}

QString valueOf(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        if (nameOf(line) == name)
            return line.mid(name.size() + 1);
    }
    return QString();
}

} // namespace

QList<LinkLine> readLinkLines(const QStringList &lines)
{
    QList<LinkLine> links;
    for (const QString &line : lines) {
        const QString name = nameOf(line);
        if (name.isEmpty())
            continue;
        const QString value = valueOf(lines, name);
        const int comma = value.indexOf(u',');
        LinkLine link;
        link.name = name;
        link.address = comma < 0 ? value : value.left(comma);
        link.picture = comma < 0 ? 0 : StrToIntLoose(value.mid(comma + 1));
        links.append(link);
    }
    return links;
}
