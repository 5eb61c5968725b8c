#pragma once

#include <QString>

// Opens a document, folder, URL or "mailto:" address with the desktop's
// default handler; a program is started, with the parameters when given.
// Returns 33 on success (above 32 means success), 2 for a file or folder
// that does not exist, 31 when nothing could open the target, 0 for an
// empty target. Never raises.
int ShellOpen(const QString &target, const QString &parameters = QString());
