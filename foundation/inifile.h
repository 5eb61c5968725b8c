#pragma once

#include <QString>
#include <QStringList>

#include "foundation/textfile.h"

// An ini file in the platform's format: "[section]" lines open sections,
// "key=value" lines follow; section and key names compare without regard
// to case. Lines it does not understand (comments, blanks) are kept as they
// are, and so are the file's encoding and line ends, so a file written by
// the Windows program reads and writes back the same.
class IniFile
{
public:
    IniFile() = default;

    // A file that is missing or cannot be read gives an empty IniFile.
    static IniFile load(const QString &fileName);
    // For a read-modify-write: raises VelmoraError when the file exists but
    // cannot be read, so that saving never drops its other entries.
    static IniFile loadForUpdate(const QString &fileName);
    static IniFile fromText(const QString &text);

    bool contains(const QString &section, const QString &key) const;
    // Values are trimmed; a value in matching quotes loses them, and one
    // in the escaped form @"..." is unescaped.
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;
    // Stores the value exactly: outer blanks and quotes go inside quotes,
    // line breaks and other control characters into the escaped form.
    void setValue(const QString &section, const QString &key, const QString &value);
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    QString text() const;
    // Writes atomically; raises VelmoraError on failure.
    void save(const QString &fileName) const;

private:
    int sectionLine(const QString &section) const;
    int sectionEnd(int headerLine) const;
    int keyLine(const QString &section, const QString &key) const;

    QStringList m_lines;
    TextFormat m_format;
    bool m_loaded = false;
};
