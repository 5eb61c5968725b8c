#pragma once

#include <QString>

// Opens a document, folder, URL or "mailto:" address with the desktop's
// default handler. With parameters, an executable target is started with
// them. Returns 33 on success (above 32 means success), 2 when the target
// could not be opened, 0 for an empty target. Never raises.
int ShellOpen(const QString &target, const QString &parameters = QString());
