#include "database/vcard/vcard.h"

#include <algorithm>

QStringList VCardProperty::parameter(const QString &name) const
{
    QStringList values;
    for (const Parameter &parameter : parameters) {
        if (parameter.name != name)
            continue;
        for (const QString &value : parameter.values)
            values += value.split(u',');
    }
    return values;
}

bool VCardProperty::hasType(const QString &type) const
{
    const QStringList types = parameter(QStringLiteral("TYPE"));
    return std::any_of(types.cbegin(), types.cend(),
                       [&](const QString &value) { return value.trimmed().compare(type, Qt::CaseInsensitive) == 0; });
}

bool VCardProperty::isPreferred() const
{
    return hasType(QStringLiteral("pref")) || parameter(QStringLiteral("PREF")).contains(QStringLiteral("1"));
}

const VCardProperty *VCard::property(const QString &name) const
{
    for (const VCardProperty &property : properties) {
        if (property.name == name)
            return &property;
    }
    return nullptr;
}

QList<const VCardProperty *> VCard::all(const QString &name) const
{
    QList<const VCardProperty *> found;
    for (const VCardProperty &property : properties) {
        if (property.name == name)
            found.append(&property);
    }
    return found;
}
