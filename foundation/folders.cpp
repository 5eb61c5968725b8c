#include "foundation/folders.h"

#include "foundation/error.h"
#include "foundation/fileversion.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

struct FolderState
{
    QString programFile;
    QString programFolder;
    QString docFolder;
    QString dataFolder;
    int portableMode = -1;
    int useEnvFolders = -1;
    QString title;
    QString helpFile;
    QString programName;
    QString programVersion;
    QString editionCode;
    QString editionLabel;
};

FolderState &state()
{
    static FolderState folders;
    return folders;
}

QString slashed(const QString &text)
{
    QString result = text;
    result.replace(u'\\', u'/');
    return result;
}

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString subfolderFor(const QString &title)
{
    return QString(title).replace(u'/', u'-');
}

bool isExistingFolder(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// The folder part of a file name, with trailing slash.
QString folderOf(const QString &fileName)
{
    const int slash = fileName.lastIndexOf(u'/');
    return slash < 0 ? QString() : fileName.left(slash + 1);
}

QString fileNameOf(const QString &fileName)
{
    return fileName.mid(fileName.lastIndexOf(u'/') + 1);
}

} // namespace

QString ProgramFolder() { return state().programFolder; }
QString DocFolder() { return state().docFolder; }
void SetDocFolder(const QString &folder) { state().docFolder = folder; }
QString DataFolder() { return state().dataFolder; }
void SetDataFolder(const QString &folder) { state().dataFolder = folder; }
int PortableMode() { return state().portableMode; }
void SetPortableMode(int mode) { state().portableMode = mode; }
int UseEnvFolders() { return state().useEnvFolders; }
void SetUseEnvFolders(int mode) { state().useEnvFolders = mode; }
QString HelpFile() { return state().helpFile; }
void SetHelpFile(const QString &fileName) { state().helpFile = fileName; }
QString ProgramName() { return state().programName; }
void SetProgramName(const QString &name) { state().programName = name; }
QString ProgramVersion() { return state().programVersion; }
void SetProgramVersion(const QString &version) { state().programVersion = version; }
QString EditionCode() { return state().editionCode; }
void SetEditionCode(const QString &code) { state().editionCode = code; }
QString EditionLabel() { return state().editionLabel; }
void SetEditionLabel(const QString &label) { state().editionLabel = label; }

QString ApplicationTitle()
{
    const QString &title = state().title;
    return title.isEmpty() ? QFileInfo(ProgramFile()).completeBaseName() : title;
}

void SetApplicationTitle(const QString &title)
{
    state().title = title;
}

QString ProgramFile()
{
    QString &file = state().programFile;
    if (file.isEmpty())
        file = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    return file;
}

int ReadPortableMode(const QString &programFile)
{
    const QString base = QFileInfo(programFile).completeBaseName();
    const QString iniFile = folderOf(slashed(programFile)) + base + ".ini"_L1;
    return StrToIntLoose(IniFile::load(iniFile).value(base, u"Portable"_s, u"0"_s));
}

DerivedFolders DeriveFolders(const FolderInputs &inputs)
{
    DerivedFolders result;
    QString docRoot = inputs.documentsRoot.isEmpty() ? QString() : withTrailingSlash(slashed(inputs.documentsRoot));
    QString appRoot = inputs.appDataRoot.isEmpty() ? QString() : withTrailingSlash(slashed(inputs.appDataRoot));
    const QString subfolder = withTrailingSlash(subfolderFor(inputs.title));
    result.programFolder = folderOf(slashed(inputs.programFile));

    result.useEnvFolders = inputs.useEnvFolders;
    if (result.useEnvFolders == 0 && !inputs.envDoc.isEmpty())
        result.useEnvFolders = 1;

    // A missing root falls back to the user's data folder, never to the
    // program folder: a build's program folder goes with "rm -rf build", and
    // an installed one is not the user's to write.
    // Nor does a root that appears later (a new ~/Documents) move what an
    // earlier run kept there: while the root has no folder of ours, the
    // folder found in the data home stays in use, so the address book and
    // the settings are never silently replaced by new empty ones.
    const QString dataHome = withTrailingSlash(slashed(inputs.dataHomeRoot));
    const auto folderUnder = [&](const QString &root) {
        const bool rootServes = isExistingFolder(root)
            && (isExistingFolder(root + subfolder) || !isExistingFolder(dataHome + subfolder));
        return (rootServes ? root : dataHome) + subfolder;
    };
    result.docFolder = folderUnder(docRoot);
    result.dataFolder = folderUnder(appRoot);
    docRoot = result.docFolder.left(result.docFolder.size() - subfolder.size());
    if (docRoot == result.programFolder)
        result.docFolder = result.programFolder + "data/"_L1;

    result.portableMode = inputs.portableMode < 0 ? ReadPortableMode(inputs.programFile)
                                                  : inputs.portableMode;
    if (result.portableMode > 0) {
        result.docFolder = result.programFolder + "data/"_L1;
        result.dataFolder = result.programFolder;
    }

    if (result.useEnvFolders > 0) {
        if (!inputs.envDoc.isEmpty())
            result.docFolder = withTrailingSlash(slashed(inputs.envDoc)) + subfolder;
        if (!inputs.envDat.isEmpty())
            result.dataFolder = withTrailingSlash(slashed(inputs.envDat));
    }
    return result;
}

void InitFolders()
{
    FolderInputs inputs;
    inputs.programFile = ProgramFile();
    inputs.title = ApplicationTitle();
    inputs.documentsRoot = SpecialFolder(u"doc"_s);
    inputs.appDataRoot = SpecialFolder(u"app"_s);
    inputs.dataHomeRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    inputs.portableMode = PortableMode();
    inputs.useEnvFolders = UseEnvFolders();
    inputs.envDoc = GetEnv(u"Velmora_Doc"_s);
    inputs.envDat = GetEnv(u"Velmora_Dat"_s);
    const DerivedFolders derived = DeriveFolders(inputs);

    FolderState &folders = state();
    folders.programFolder = derived.programFolder;
    folders.docFolder = derived.docFolder;
    folders.dataFolder = derived.dataFolder;
    folders.portableMode = derived.portableMode;
    folders.useEnvFolders = derived.useEnvFolders;
    if (isExistingFolder(folders.docFolder))
        QDir::setCurrent(folders.docFolder);
}

void StartUp(VersionText version)
{
    InitFolders();
    if (ProgramName().isEmpty())
        SetProgramName(ApplicationTitle());
    SetProgramVersion(version == VersionText::FileVersionItem ? ReadFileVersion()
                                                               : ReadNumericFileVersion());
    if (IsYes(ReadIniValue(QString(), u"TextUtf8"_s, QString())))
        SetWriteEncoding(TextEncoding::Utf8);
    if (!HelpFile().isEmpty())
        SetHelpFile(ExpandPath(HelpFile(), ProgramFolder()));
    // The libraries below keep caches of their own (shaders, fonts) in the
    // user's cache folder; a portable run keeps them in its data folder.
    if (PortableMode() > 0)
        qputenv("XDG_CACHE_HOME", QFile::encodeName(DataFolder() + u"cache"_s));
}

void StartUpStandAlone(const QString &title)
{
    SetUseEnvFolders(0);
    SetApplicationTitle(title);
    StartUp(VersionText::NumericVersion);
}

QString ExpandPath(const QString &name, const QString &folder)
{
    QString file = name;
    file.replace(":\\\\"_L1, ":\\"_L1);
    file = slashed(file);
    if (file.isEmpty())
        file = ProgramFile();

    QString dir;
    if (folder.isEmpty() || folder == "*"_L1)
        dir = DocFolder();
    else if (folder == "**"_L1)
        dir = DataFolder();
    else
        dir = slashed(folder);
    if (folder == "#p"_L1 || dir.isEmpty())
        dir = ProgramFolder();

    // A folder that looks like a file name ("/dir/file.ini") means its folder.
    const int firstDot = dir.indexOf(u'.');
    if (!dir.contains(".."_L1) && firstDot > 2 && dir.lastIndexOf(u'.') > dir.lastIndexOf(u'/'))
        dir = folderOf(dir);
    if (!dir.isEmpty())
        dir = withTrailingSlash(dir);

    if (!file.contains(".."_L1) && file.startsWith(u'.'))
        file = ChangeFileExt(fileNameOf(ProgramFile()), file);

    // Each "../" climbs one folder, never above the root.
    while (file.startsWith("../"_L1)) {
        file.remove(0, 3);
        if (dir.size() > 1 && dir.endsWith(u'/'))
            dir.chop(1);
        const int slash = dir.lastIndexOf(u'/');
        if (slash >= 0)
            dir.truncate(slash + 1);
    }

    // Absolute names and URL-like names ("mailto:", "http://") stay as they are.
    if (!file.startsWith(u'/') && !file.contains(u':'))
        file = dir + file;
    return file;
}

QString ChangeFileExt(const QString &fileName, const QString &extension)
{
    const int slash = int(fileName.lastIndexOf(u'/'));
    const int dot = int(fileName.lastIndexOf(u'.'));
    // A leading dot names a hidden file, not an extension.
    return (dot > slash + 1 ? fileName.left(dot) : fileName) + extension;
}

QString SpecialFolder(const QString &word)
{
    const QString lower = word.toLower();
    QString folder;
    bool withTitle = false;
    if (lower == "doc"_L1) {
        folder = ShellFolderPath(5);
    } else if (lower == "*"_L1 || lower == "*doc"_L1) {
        folder = ShellFolderPath(5);
        withTitle = true;
    } else if (lower == "app"_L1 || lower == "dat"_L1) {
        folder = ShellFolderPath(26);
    } else if (lower == "**"_L1 || lower == "*app"_L1 || lower == "*dat"_L1) {
        folder = ShellFolderPath(26);
        withTitle = true;
    } else {
        return {};
    }
    return withTitle ? folder + u'/' + subfolderFor(ApplicationTitle()) : folder;
}

QString ShellFolderPath(int number)
{
    switch (number) {
    case 5:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case 26:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    default:
        break;
    }
    throw VelmoraError(u"Der Systemordner Nr. %1 ist unbekannt."_s.arg(number));
}

QString GetEnv(const QString &name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

int SetEnv(const QString &name, const QString &value)
{
    const QByteArray key = name.toLocal8Bit();
    const int rc = value.isEmpty() ? ::unsetenv(key.constData())
                                   : ::setenv(key.constData(), value.toLocal8Bit().constData(), 1);
    return rc == 0 ? 0 : errno;
}
