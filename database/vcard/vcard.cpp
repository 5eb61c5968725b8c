#include "database/vcard/vcard.h"

#include <algorithm>

QStringList VCardProperty::parameter(const QString &name) const
{
    QStringList values;
    for (const Parameter &parameter : parameters) {
        if (parameter.name == name)
            values += parameter.value.split(u',');
    }
    return values;
}

QString VCardProperty::firstParameter(const QString &name) const
{
    for (const Parameter &parameter : parameters) {
        if (parameter.name != name)
            continue;
        const qsizetype comma = parameter.value.indexOf(u',');
        return comma < 0 ? parameter.value : parameter.value.left(comma);
    }
    return QString();
}

namespace {

// Whether test holds for one of the values of the parameters of that name.
template <typename Test>
bool anyValue(const QList<VCardProperty::Parameter> &parameters, const QString &name, Test test)
{
    for (const VCardProperty::Parameter &parameter : parameters) {
        if (parameter.name != name)
            continue;
        for (const QStringView part : QStringView(parameter.value).tokenize(u',')) {
            if (test(part))
                return true;
        }
    }
    return false;
}

} // namespace

bool VCardProperty::hasParameter(const QString &name, QStringView value) const
{
    return anyValue(parameters, name, [&](QStringView part) { return part.compare(value, Qt::CaseInsensitive) == 0; });
}

bool VCardProperty::hasType(const QString &type) const
{
    return anyValue(parameters, QStringLiteral("TYPE"),
                    [&](QStringView part) {
                        part = part.trimmed();
                        // Letter case aside, texts of other lengths never compare equal.
                        return part.size() == type.size() && part.compare(type, Qt::CaseInsensitive) == 0;
                    });
}

bool VCardProperty::isPreferred() const
{
    return hasType(QStringLiteral("pref")) || anyValue(parameters, QStringLiteral("PREF"), [](QStringView part) { return part == u"1"; });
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
