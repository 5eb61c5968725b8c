#pragma once

#include <QString>
#include <QStringList>

// Rules of a web page's address box, apart from any widget.

// Position of an address in a list, ignoring case; -1 when absent.
int indexOfAddress(const QStringList &entries, const QString &address);

// How go() decides that the box already shows an address.
enum class GoTest {
    Always = 0,
    // The address, lowered, occurs anywhere in the box's text, lowered.
    Contained = 1,
    // The box's text equals the address, ignoring case.
    Equal = 2
};

GoTest goTestFromCode(int noRef);

// True when go() must not navigate: an empty address, or one the box shows.
bool goSkips(const QString &shown, const QString &url, GoTest test);

// Files an address in the box's list of visited addresses: an entry equal to
// it (ignoring case) moves to the top, otherwise the address is put on top.
void fileAddress(QStringList &entries, const QString &address);

// The status text for a progress report: the percentage while loading, the
// location once the maximum is 0.
QString progressText(int progress, int maximum, const QString &location);
