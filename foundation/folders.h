#pragma once

#include <QString>

// The process-wide folders and identity texts. Folder texts end in "/" once
// derived. Names read from configuration may use "\", which is read as "/".

QString ProgramFolder();
QString DocFolder();
void SetDocFolder(const QString &folder);
QString DataFolder();
void SetDataFolder(const QString &folder);
// -1 not yet read; 0 normal; above 0 portable.
int PortableMode();
void SetPortableMode(int mode);
// -1 never consult the environment; 0 consult it at the next derivation;
// 1 take the folders from "Velmora_Doc" and "Velmora_Dat".
int UseEnvFolders();
void SetUseEnvFolders(int mode);

// The application title: names the per-program subfolder and the settings
// placeholders "#t" and "#v". Until set it is the program file's name.
QString ApplicationTitle();
void SetApplicationTitle(const QString &title);
// An optional help file; StartUp expands it against ProgramFolder.
QString HelpFile();
void SetHelpFile(const QString &fileName);

QString ProgramName();
void SetProgramName(const QString &name);
QString ProgramVersion();
void SetProgramVersion(const QString &version);
QString EditionCode();
void SetEditionCode(const QString &code);
QString EditionLabel();
void SetEditionLabel(const QString &label);

// Full file name of the running program (the target of /proc/self/exe).
QString ProgramFile();

// What the folder derivation depends on, so it can run against any machine.
struct FolderInputs
{
    QString programFile;
    QString title;
    QString documentsRoot;    // the user's documents folder; may be missing
    QString appDataRoot;      // the roaming application-data folder; may be missing
    QString dataHomeRoot;     // the XDG data folder, for either root that is missing or
                              // has no folder of ours while the data home has one
    int portableMode = -1;    // -1: read from the program folder's ini file
    int useEnvFolders = -1;
    QString envDoc;           // "Velmora_Doc"
    QString envDat;           // "Velmora_Dat"
};

struct DerivedFolders
{
    QString programFolder;
    QString docFolder;
    QString dataFolder;
    int portableMode = 0;
    int useEnvFolders = -1;
};

DerivedFolders DeriveFolders(const FolderInputs &inputs);
// Key "Portable" of the ini file beside the program file, as a leading
// integer; 0 when missing.
int ReadPortableMode(const QString &programFile);

// Derives the folders for the running process; changes the current
// directory to DocFolder when it exists. Never creates folders.
void InitFolders();

enum class VersionText { FileVersionItem, NumericVersion };
// Run by each program right after its application title is set.
void StartUp(VersionText version = VersionText::FileVersionItem);
// The start of a stand-alone editor ("Text Editor", "RTF Editor") once the
// application object exists: the folders of a launcher that started it are
// taken from "Velmora_Doc" / "Velmora_Dat", the title names the program's
// subfolder, and the version is the numeric file version.
void StartUpStandAlone(const QString &title);

// Full path of name relative to folder; folder "" or "*" is DocFolder, "**"
// DataFolder, "#p" ProgramFolder. An empty name is the program file, a name
// that is only an extension is the program's name with it; "../" climbs.
QString ExpandPath(const QString &name, const QString &folder = QString());
// fileName with its extension (from the last "." of its name) replaced.
QString ChangeFileExt(const QString &fileName, const QString &extension);
// "doc", "app"/"dat" and the title-appending "*", "*doc", "**", "*app",
// "*dat"; empty for any other word.
QString SpecialFolder(const QString &word);
// 5: the documents folder, 26: the roaming application-data folder; raises
// VelmoraError for any other number.
QString ShellFolderPath(int number);

QString GetEnv(const QString &name);
// Sets the variable, or removes it for an empty value; 0 or the errno.
int SetEnv(const QString &name, const QString &value);
