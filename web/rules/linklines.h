#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One button of a web page's link bar, read from a link line
// "name=address[,picture]".
struct LinkLine
{
    QString name;
    QString address;
    int picture = 0;

    bool operator==(const LinkLine &other) const
    {
        return name == other.name && address == other.address && picture == other.picture;
    }
};

// The buttons that a list of link lines describes, in the list's order. Each
// name takes the value of the first line with that name (names compare
// exactly); lines without "=" or with an empty name describe no button.
QList<LinkLine> readLinkLines(const QStringList &lines);
