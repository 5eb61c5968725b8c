#include "foundation/error.h"
#include "foundation/folders.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString &fileName, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A machine in a temporary folder: program folder, documents and roaming
// application-data roots.
class FolderMachine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        programFolder = m_root.path() + "/prog/"_L1;
        documents = m_root.path() + "/home/Documents"_L1;
        appData = m_root.path() + "/home/.config"_L1;
        QDir().mkpath(programFolder);
        QDir().mkpath(documents);
        QDir().mkpath(appData);
        inputs.programFile = programFolder + "velmora"_L1;
        inputs.title = u"Velmora"_s;
        inputs.documentsRoot = documents;
        inputs.appDataRoot = appData;
    }

    QTemporaryDir m_root;
    QString programFolder;
    QString documents;
    QString appData;
    FolderInputs inputs;
};

} // namespace

TEST_F(FolderMachine, NormalDerivation)
{
    const DerivedFolders folders = DeriveFolders(inputs);
    EXPECT_EQ(folders.programFolder, programFolder);
    EXPECT_EQ(folders.docFolder, documents + "/Velmora/"_L1);
    EXPECT_EQ(folders.dataFolder, appData + "/Velmora/"_L1);
    EXPECT_EQ(folders.portableMode, 0);
}

// Never into the program folder, which a build's "rm -rf build" deletes:
// a missing root is the XDG data folder, existing or not.
TEST_F(FolderMachine, MissingRootsFallBackToTheDataHome)
{
    const QString dataHome = m_root.path() + "/home/.local/share"_L1;
    inputs.dataHomeRoot = dataHome;
    struct Case { bool documents; bool config; QString doc; QString data; };
    const Case cases[] = {
        {false, true, dataHome + "/Velmora/"_L1, appData + "/Velmora/"_L1},
        {true, false, documents + "/Velmora/"_L1, dataHome + "/Velmora/"_L1},
        {false, false, dataHome + "/Velmora/"_L1, dataHome + "/Velmora/"_L1},
    };
    for (const Case &c : cases) {
        inputs.documentsRoot = c.documents ? documents : m_root.path() + "/home/Dokumente"_L1;
        inputs.appDataRoot = c.config ? appData : QString();
        const DerivedFolders folders = DeriveFolders(inputs);
        EXPECT_EQ(folders.docFolder, c.doc) << c.documents << c.config;
        EXPECT_EQ(folders.dataFolder, c.data) << c.documents << c.config;
        EXPECT_FALSE(folders.docFolder.startsWith(programFolder));
        EXPECT_FALSE(folders.dataFolder.startsWith(programFolder));
    }

    // Portable mode alone keeps everything beside the program.
    inputs.portableMode = 1;
    EXPECT_EQ(DeriveFolders(inputs).dataFolder, programFolder);
}

// The first run without ~/Documents and ~/.config keeps its data in the
// data home; when both roots appear later, the next run finds it there.
TEST_F(FolderMachine, FoldersStayWhereTheFirstRunKeptThem)
{
    const QString dataHome = m_root.path() + "/home/.local/share"_L1;
    const QString kept = dataHome + "/Velmora/"_L1;
    inputs.dataHomeRoot = dataHome;
    QDir(documents).removeRecursively();
    QDir(appData).removeRecursively();
    DerivedFolders first = DeriveFolders(inputs);
    EXPECT_EQ(first.docFolder, kept);
    EXPECT_EQ(first.dataFolder, kept);
    writeFile(kept + "Address.mdb"_L1, "Adressen");
    writeFile(kept + "velmora.ini"_L1, "[velmora]\n");

    QDir().mkpath(documents);
    QDir().mkpath(appData);
    const DerivedFolders later = DeriveFolders(inputs);
    EXPECT_EQ(later.docFolder, kept);
    EXPECT_EQ(later.dataFolder, kept);

    // A folder of ours under a root is taken first, as on a machine that had the roots from the start.
    QDir().mkpath(documents + "/Velmora"_L1);
    EXPECT_EQ(DeriveFolders(inputs).docFolder, documents + "/Velmora/"_L1);
    EXPECT_EQ(DeriveFolders(inputs).dataFolder, kept);
}

TEST_F(FolderMachine, TitleWithSlashNamesSubfolder)
{
    inputs.title = u"A/B"_s;
    EXPECT_EQ(DeriveFolders(inputs).docFolder, documents + "/A-B/"_L1);
}

TEST_F(FolderMachine, PortableValuesFromIniBesideProgram)
{
    struct Case { QByteArray ini; int mode; };
    const Case cases[] = {
        {"[velmora]\r\nPortable=1\r\n", 1},
        {"[VELMORA]\nportable=2\n", 2},
        {"[velmora]\nPortable=5x\n", 5},
        {"[velmora]\nPortable=ja\n", 0},
        {"[other]\nPortable=1\n", 0},
        {"", 0},
    };
    for (const Case &c : cases) {
        writeFile(programFolder + "velmora.ini"_L1, c.ini);
        const DerivedFolders folders = DeriveFolders(inputs);
        EXPECT_EQ(folders.portableMode, c.mode) << c.ini.constData();
        if (c.mode > 0) {
            EXPECT_EQ(folders.docFolder, programFolder + "data/"_L1);
            EXPECT_EQ(folders.dataFolder, programFolder);
        } else {
            EXPECT_EQ(folders.dataFolder, appData + "/Velmora/"_L1);
        }
    }
    QFile::remove(programFolder + "velmora.ini"_L1);
    EXPECT_EQ(DeriveFolders(inputs).portableMode, 0);
}

TEST_F(FolderMachine, PortableModeIsReadOnlyOnce)
{
    writeFile(programFolder + "velmora.ini"_L1, "[velmora]\nPortable=1\n");
    inputs.portableMode = 0;
    EXPECT_EQ(DeriveFolders(inputs).portableMode, 0);
}

TEST_F(FolderMachine, EnvironmentOverride)
{
    inputs.title = u"Text Editor"_s;
    inputs.envDoc = u"/launcher/docs/Velmora/"_s;
    inputs.envDat = u"/launcher/data/Velmora/"_s;

    struct Case { int useEnv; int portable; int resultUse; QString doc; QString data; };
    const Case cases[] = {
        {-1, 0, -1, documents + "/Text Editor/"_L1, appData + "/Text Editor/"_L1},
        {0, 0, 1, u"/launcher/docs/Velmora/Text Editor/"_s, u"/launcher/data/Velmora/"_s},
        {1, 0, 1, u"/launcher/docs/Velmora/Text Editor/"_s, u"/launcher/data/Velmora/"_s},
        // The environment wins over portable mode.
        {0, 1, 1, u"/launcher/docs/Velmora/Text Editor/"_s, u"/launcher/data/Velmora/"_s},
    };
    for (const Case &c : cases) {
        inputs.useEnvFolders = c.useEnv;
        inputs.portableMode = c.portable;
        const DerivedFolders folders = DeriveFolders(inputs);
        EXPECT_EQ(folders.useEnvFolders, c.resultUse) << c.useEnv;
        EXPECT_EQ(folders.docFolder, c.doc) << c.useEnv;
        EXPECT_EQ(folders.dataFolder, c.data) << c.useEnv;
    }

    // 0 stays 0 while "Velmora_Doc" is empty.
    inputs.useEnvFolders = 0;
    inputs.portableMode = 0;
    inputs.envDoc.clear();
    const DerivedFolders folders = DeriveFolders(inputs);
    EXPECT_EQ(folders.useEnvFolders, 0);
    EXPECT_EQ(folders.dataFolder, appData + "/Text Editor/"_L1);
}

TEST(ExpandPath, ExamplesInPosixForm)
{
    SetDocFolder(u"/home/u/Documents/Velmora/"_s);
    SetDataFolder(u"/home/u/.config/Velmora/"_s);
    const QString program = ProgramFile();
    const QString programName = QFileInfo(program).fileName();
    const QString programFolder = QFileInfo(program).absolutePath() + u'/';
    InitFolders();
    SetDocFolder(u"/home/u/Documents/Velmora/"_s);
    SetDataFolder(u"/home/u/.config/Velmora/"_s);

    struct Case { QString name; QString folder; QString expected; };
    const Case cases[] = {
        {QString(), u"#p"_s, program},
        {u".ini"_s, u"**"_s, u"/home/u/.config/Velmora/"_s + programName + ".ini"_L1},
        {u"../x.txt"_s, u"/a/b/"_s, u"/a/x.txt"_s},
        {u"..\\x.txt"_s, u"/a/b/"_s, u"/a/x.txt"_s},
        {u"../../../x"_s, u"/a/"_s, u"/x"_s},
        {u"/z.txt"_s, u"/whatever/"_s, u"/z.txt"_s},
        {u"x.txt"_s, u"/dir/file.ini"_s, u"/dir/x.txt"_s},
        {u"x.txt"_s, u"/dir/sub"_s, u"/dir/sub/x.txt"_s},
        {u"x.txt"_s, QString(), u"/home/u/Documents/Velmora/x.txt"_s},
        {u"x.txt"_s, u"*"_s, u"/home/u/Documents/Velmora/x.txt"_s},
        {u"x.txt"_s, u"**"_s, u"/home/u/.config/Velmora/x.txt"_s},
        {u"x.txt"_s, u"#p"_s, programFolder + "x.txt"_L1},
        {u"x.txt"_s, u"#P"_s, u"#P/x.txt"_s},
        {u"sub\\x.txt"_s, u"/a\\b"_s, u"/a/b/sub/x.txt"_s},
        {u"mailto:someone@example.org"_s, u"/a/"_s, u"mailto:someone@example.org"_s},
        {u"http://example.org/x"_s, u"/a/"_s, u"http://example.org/x"_s},
        {u"x.txt"_s, u"/home/u/.config/"_s, u"/home/u/.config/x.txt"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandPath(c.name, c.folder), c.expected)
            << c.name.toStdString() << " in " << c.folder.toStdString();
}

TEST(SpecialFolder, Words)
{
    SetApplicationTitle(u"A/B"_s);
    const QString documents = ShellFolderPath(5);
    const QString config = ShellFolderPath(26);
    EXPECT_FALSE(documents.isEmpty());
    EXPECT_FALSE(config.isEmpty());
    struct Case { QString word; QString expected; };
    const Case cases[] = {
        {u"doc"_s, documents}, {u"DOC"_s, documents}, {u"*"_s, documents + "/A-B"_L1},
        {u"*Doc"_s, documents + "/A-B"_L1}, {u"app"_s, config}, {u"dat"_s, config},
        {u"**"_s, config + "/A-B"_L1}, {u"*app"_s, config + "/A-B"_L1},
        {u"*dat"_s, config + "/A-B"_L1}, {u"desk"_s, QString()}, {u"docs"_s, QString()},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpecialFolder(c.word), c.expected) << c.word.toStdString();
    SetApplicationTitle(QString());
    EXPECT_THROW(ShellFolderPath(0), VelmoraError);
    EXPECT_THROW(ShellFolderPath(16), VelmoraError);
}

TEST(Environment, GetAndSet)
{
    const QString name = u"VELMORA_TEST_VARIABLE"_s;
    EXPECT_EQ(SetEnv(name, u"Wert ä"_s), 0);
    EXPECT_EQ(GetEnv(name), u"Wert ä"_s);
    EXPECT_EQ(SetEnv(name, QString()), 0);
    EXPECT_FALSE(qEnvironmentVariableIsSet("VELMORA_TEST_VARIABLE"));
    EXPECT_EQ(GetEnv(name), QString());
    EXPECT_NE(SetEnv(u"A=B"_s, u"x"_s), 0);
}

TEST(StartUp, DerivesUnderFinalTitle)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config"_L1).toLocal8Bit());
    QDir().mkpath(home.path() + "/Documents/Start Titel"_L1);
    QDir().mkpath(home.path() + "/.config"_L1);

    SetPortableMode(0);
    SetProgramName(QString());
    SetApplicationTitle(u"Start Titel"_s);
    StartUp();
    EXPECT_EQ(DocFolder(), home.path() + "/Documents/Start Titel/"_L1);
    EXPECT_EQ(DataFolder(), home.path() + "/.config/Start Titel/"_L1);
    EXPECT_EQ(ProgramName(), u"Start Titel"_s);
    EXPECT_EQ(QDir::currentPath() + u'/', DocFolder());
    // A test program carries no version.
    EXPECT_EQ(ProgramVersion(), QString());

    SetApplicationTitle(QString());
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}
