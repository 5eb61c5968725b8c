#include "foundation/settings.h"

#include "foundation/error.h"
#include "foundation/folders.h"

#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

bool registryRedirected()
{
    return PortableMode() == 1;
}

// The section of the registry file for a key path: the full path from the
// hive's root, without leading or trailing backslashes.
QString registrySection(const QString &expandedKeyPath)
{
    QString path = expandedKeyPath.startsWith(u'\\') ? expandedKeyPath
                                                      : RegistryBase() + expandedKeyPath;
    path.replace(u'/', u'\\');
    while (path.contains("\\\\"_L1))
        path.replace("\\\\"_L1, "\\"_L1);
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    while (path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

QString portableSection(const QString &expandedKeyPath)
{
    return expandedKeyPath.isEmpty() ? DefaultIniSection() : expandedKeyPath;
}

} // namespace

QString RegistryBase()
{
    return u"\\Software\\Brakkow\\"_s;
}

QString RegistryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + "/Brakkow/registry.ini"_L1;
}

QString IniFileName(const QString &file, const QString &folder)
{
    return ExpandPath(file.isEmpty() ? u".ini"_s : file, folder.isEmpty() ? u"**"_s : folder);
}

QString DefaultIniSection()
{
    return QFileInfo(ProgramFile()).completeBaseName();
}

QString ExpandKeyPath(const QString &keyPath)
{
    QString path = keyPath;
    // "#v" before "#t": both begin with the title.
    path.replace("#v"_L1, ApplicationTitle() + "\\Var"_L1);
    path.replace("#t"_L1, ApplicationTitle());
    path.replace("#n"_L1, DefaultIniSection());
    return path;
}

QString ReadIniValue(const QString &section, const QString &key, const QString &defaultValue,
                     const QString &file, const QString &folder)
{
    const QString sectionName = section.isEmpty() ? DefaultIniSection() : section;
    return IniFile::load(IniFileName(file, folder)).value(sectionName, key, defaultValue);
}

bool WriteIniValue(const QString &section, const QString &key, const QString &value,
                   const QString &file, const QString &folder)
{
    const QString sectionName = section.isEmpty() ? DefaultIniSection() : section;
    const QString fileName = IniFileName(file, folder);
    IniFile ini = IniFile::loadForUpdate(fileName);
    if (ini.value(sectionName, key) == value)
        return true;
    ini.setValue(sectionName, key, value);
    ini.save(fileName);
    return true;
}

QString ReadSetting(const QString &keyPath, const QString &name, const QString &defaultValue)
{
    const QString path = ExpandKeyPath(keyPath);
    if (registryRedirected())
        return ReadIniValue(portableSection(path), name, defaultValue);
    const QString stored = IniFile::load(RegistryFile()).value(registrySection(path), name);
    return stored.isEmpty() ? defaultValue : stored;
}

bool WriteSetting(const QString &keyPath, const QString &name, const QString &value)
{
    const QString path = ExpandKeyPath(keyPath);
    try {
        if (registryRedirected())
            return WriteIniValue(portableSection(path), name, value);
        if (ReadSetting(keyPath, name) == value)
            return true;
        IniFile registry = IniFile::loadForUpdate(RegistryFile());
        registry.setValue(registrySection(path), name, value);
        registry.save(RegistryFile());
        return true;
    } catch (const VelmoraError &) {
        return false;
    }
}
