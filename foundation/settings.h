#pragma once

#include <QString>

#include "foundation/inifile.h"

// Two settings stores. Ini values live in ini files, by default the program's
// "<program>.ini" in DataFolder, section "<program>". The registry of the
// Windows program is an ini-format file in the XDG config home (RegistryFile),
// one section per key path ("Software\Brakkow\Velmora\Grid"); when
// PortableMode is exactly 1 it is redirected to the default ini file.
// Both write a value only when it differs from the stored one, atomically.

// "\Software\Brakkow\"
QString RegistryBase();
// ~/.config/Brakkow/registry.ini
QString RegistryFile();
// Full path of an ini file: empty file means ".ini", empty folder DataFolder.
QString IniFileName(const QString &file = QString(), const QString &folder = QString());
// The program file's name without extension.
QString DefaultIniSection();
// A key path with "#t", "#v" and "#n" replaced.
QString ExpandKeyPath(const QString &keyPath);

// Empty section means the default section.
QString ReadIniValue(const QString &section, const QString &key,
                     const QString &defaultValue = QString(), const QString &file = QString(),
                     const QString &folder = QString());
// Returns true; raises VelmoraError when the file cannot be written.
bool WriteIniValue(const QString &section, const QString &key, const QString &value,
                   const QString &file = QString(), const QString &folder = QString());

// A key path without leading "\" lies below RegistryBase; an empty stored
// text gives the default.
QString ReadSetting(const QString &keyPath, const QString &name,
                    const QString &defaultValue = QString());
// False when the store cannot be written.
bool WriteSetting(const QString &keyPath, const QString &name, const QString &value);
