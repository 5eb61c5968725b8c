#pragma once

#include <QString>

// SQLite's and the system's own texts ("database is locked", "Permission
// denied") in German, the original in brackets behind, for the messages
// that carry them; a text the table does not know stays as it is.
QString SystemTextInGerman(const QString &text);
