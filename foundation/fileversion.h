#pragma once

#include <QString>

// Programs carry their version in the ELF section ".velmora_version" as
// "Item=Text" lines (see versionresource.cpp, compiled into every program).

// A text item ("FileVersion") of a program file; an empty file means the
// running program. Empty for a file without the item.
QString ReadFileVersion(const QString &fileName = QString(),
                        const QString &item = QStringLiteral("FileVersion"));
// The numeric file version as four numbers joined by "."; "0" for a file
// without a version, empty for a file that does not exist.
QString ReadNumericFileVersion(const QString &fileName = QString());
