#include "foundation/ipc/windowspec.h"

WindowSpec WindowSpec::fromText(const QString &text)
{
    if (!text.startsWith(u'@'))
        return WindowSpec(QString(), text);
    QString spec = text;
    spec.remove(u'@');
    const qsizetype colon = spec.indexOf(u':');
    if (colon < 0)
        return WindowSpec(spec, QString());
    return WindowSpec(spec.left(colon), spec.mid(colon + 1));
}

bool WindowSpec::matches(const QString &className, const QString &title) const
{
    return (m_className.isEmpty() || m_className == className)
        && (m_title.isEmpty() || m_title == title);
}
