#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One content line of a card, unfolded and with its value decoded from
// quoted-printable and its character set, but still escaped as written.
struct VCardProperty
{
    // One value of a parameter as written between commas ("TYPE=work,voice"
    // gives two), its quotes taken off.
    struct Parameter
    {
        QString name;   // upper case; "TYPE" for the bare words of version 2.1
        QString value;
    };

    QString group;
    QString name;   // upper case
    QList<Parameter> parameters;
    QString value;
    int line = 0;   // of its first line in the file, from 1

    // Every value of the parameters of that name, split at commas.
    QStringList parameter(const QString &name) const;
    // The first of them; empty when there is none.
    QString firstParameter(const QString &name) const;
    // Whether one of them is value, without regard to letter case.
    bool hasParameter(const QString &name, QStringView value) const;
    // Whether TYPE holds type, in either spelling ("TYPE=work,voice" or
    // "TYPE=WORK;TYPE=VOICE") and without regard to letter case.
    bool hasType(const QString &type) const;
    // Whether the number is the preferred one: "PREF=1" (4.0) or "TYPE=pref".
    bool isPreferred() const;
};

// One card between BEGIN:VCARD and END:VCARD.
struct VCard
{
    QString version;   // "2.1", "3.0" or "4.0"
    int line = 0;      // of BEGIN:VCARD
    QList<VCardProperty> properties;

    bool isLegacy() const { return version == QLatin1String("2.1"); }
    // The first property of that name, null when there is none.
    const VCardProperty *property(const QString &name) const;
    QList<const VCardProperty *> all(const QString &name) const;
};
