#pragma once

#include <QString>

// Where the CardDAV password is kept: in the desktop's secret store (the
// Secret Service or KWallet, through QtKeychain) when one answers on the
// session bus; otherwise only in memory until the program ends, so it is
// asked once each time the program runs. Never in a file or a log.
namespace CardDavPassword {

// The password for user at url; empty when none is known.
QString read(const QString &url, const QString &user);
// Keeps the password, in the secret store when there is one.
void store(const QString &url, const QString &user, const QString &password);
// How long the secret store may take to answer, 30 s by default: it may
// first ask the user to unlock it. One that does not answer in time counts
// as none, and the password is asked for.
void setTimeout(int milliseconds);
// Where the password is kept, said to the user.
QString whereKept();

} // namespace CardDavPassword
