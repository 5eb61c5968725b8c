#include "foundation/folders.h"
#include "foundation/inifile.h"
#include "foundation/savefile.h"
#include "foundation/settings.h"

#include "killedrun.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &fileName, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A private data folder and XDG config home for each test.
class SettingsStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/config"_L1).toLocal8Bit());
        dataFolder = m_dir.path() + "/data/Velmora/"_L1;
        SetDataFolder(dataFolder);
        SetDocFolder(m_dir.path() + "/docs/"_L1);
        SetPortableMode(0);
        SetApplicationTitle(u"Velmora"_s);
        iniFile = dataFolder + DefaultIniSection() + ".ini"_L1;
    }

    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        SetPortableMode(0);
        SetApplicationTitle(QString());
    }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QString dataFolder;
    QString iniFile;
};

} // namespace

TEST(IniFile, ReadsLikeThePlatform)
{
    const IniFile ini = IniFile::fromText(
        u"; Kommentar\r\n[Velmora]\r\nDocPath = C:\\Daten \r\nName=\"Zitat\"\r\n"
        "Leer=\r\n[velmora]\r\nDocPath=zweite Sektion\r\n[Andere]\r\nx=1=2\r\n"_s);
    EXPECT_EQ(ini.value(u"VELMORA"_s, u"docpath"_s), u"C:\\Daten"_s);
    EXPECT_EQ(ini.value(u"Velmora"_s, u"Name"_s), u"Zitat"_s);
    EXPECT_TRUE(ini.contains(u"Velmora"_s, u"Leer"_s));
    EXPECT_EQ(ini.value(u"Velmora"_s, u"Leer"_s, u"d"_s), QString());
    EXPECT_EQ(ini.value(u"Andere"_s, u"x"_s), u"1=2"_s);
    EXPECT_EQ(ini.value(u"Andere"_s, u"fehlt"_s, u"d"_s), u"d"_s);
    EXPECT_EQ(ini.value(u"Fehlt"_s, u"x"_s, u"d"_s), u"d"_s);
    EXPECT_EQ(ini.keys(u"andere"_s), QStringList{u"x"_s});
}

TEST(IniFile, SetValueKeepsOtherLines)
{
    IniFile ini = IniFile::fromText(u"; Kopf\n[A]\nx=1\n\n[B]\ny=2\n"_s);
    ini.setValue(u"a"_s, u"X"_s, u"neu"_s);
    ini.setValue(u"A"_s, u"z"_s, u"3"_s);
    ini.setValue(u"C"_s, u"w"_s, u"zwei\nZeilen"_s);
    EXPECT_EQ(ini.text(), u"; Kopf\n[A]\nx=neu\nz=3\n\n[B]\ny=2\n[C]\nw=@\"zwei\\nZeilen\"\n"_s);
}

// Plain values stay plain, so files written before and by the Windows
// program read as they did; what a line cannot hold is escaped.
TEST(IniFile, StoresEveryValueExactly)
{
    struct Case { QString value; QString line; };
    const Case cases[] = {
        {u"C:\\neu\\temp"_s, u"C:\\neu\\temp"_s},
        {u"Müller"_s, u"Müller"_s},
        {QString(), QString()},
        {u"\"Meier\",\"Müller\""_s, u"\"\"Meier\",\"Müller\"\""_s},
        {u" Müller "_s, u"\" Müller \""_s},
        {u"'x'"_s, u"\"'x'\""_s},
        {u"\""_s, u"\""_s},
        {u"\"\""_s, u"\"\"\"\""_s},
        {u"\ta"_s, u"\"\ta\""_s},
        {u"a\r\nb"_s, u"@\"a\\r\\nb\""_s},
        {u"C:\\neu\nZeile"_s, u"@\"C:\\\\neu\\nZeile\""_s},
        {u"@\"x\""_s, u"@\"@\"x\"\""_s},
        {u"@\"a\\nb\""_s, u"@\"@\"a\\\\nb\"\""_s},
        {QString(QChar(0)) + u"\x1f\u0085\u00a0"_s, u"@\"\\x00\\x1f\u0085\u00a0\""_s},
        {u"\\"_s, u"\\"_s},
    };
    for (const Case &c : cases) {
        IniFile ini;
        ini.setValue(u"S"_s, u"k"_s, c.value);
        EXPECT_EQ(ini.text(), u"[S]\nk="_s + c.line + u'\n') << c.value.toStdString();
        EXPECT_EQ(IniFile::fromText(ini.text()).value(u"s"_s, u"K"_s), c.value) << c.value.toStdString();
    }
}

TEST_F(SettingsStore, IniValuesWithDefaults)
{
    EXPECT_EQ(ReadIniValue(QString(), u"DocPath"_s, u"def"_s), u"def"_s);
    EXPECT_TRUE(WriteIniValue(QString(), u"DocPath"_s, u"/home/x/Ä"_s));
    EXPECT_TRUE(QFile::exists(iniFile));
    EXPECT_EQ(ReadIniValue(DefaultIniSection().toUpper(), u"docpath"_s), u"/home/x/Ä"_s);
    EXPECT_EQ(readAll(iniFile), QByteArray("[") + DefaultIniSection().toUtf8()
                                    + "]\r\nDocPath=/home/x/\xC4\r\n");

    EXPECT_TRUE(WriteIniValue(u"Sek"_s, u"k"_s, u"v"_s, u"other.ini"_s, u"#p"_s + QString()));
    const QString other = ProgramFolder() + "other.ini"_L1;
    EXPECT_EQ(ReadIniValue(u"sek"_s, u"K"_s, QString(), u"other.ini"_s, u"#p"_s), u"v"_s);
    QFile::remove(other);
}

TEST_F(SettingsStore, WindowsFileKeepsItsCodePageAndLineEnds)
{
    writeAll(iniFile, "; von Windows\r\n[" + DefaultIniSection().toUtf8()
                          + "]\r\nOrt=K\xF6ln\r\n\r\n[Andere]\r\nx=1\r\n");
    EXPECT_EQ(ReadIniValue(QString(), u"Ort"_s), u"Köln"_s);
    EXPECT_TRUE(WriteIniValue(QString(), u"Straße"_s, u"Hauptstraße"_s));
    EXPECT_EQ(readAll(iniFile), "; von Windows\r\n[" + DefaultIniSection().toUtf8()
                                    + "]\r\nOrt=K\xF6ln\r\nStra\xDF" "e=Hauptstra\xDF" "e\r\n\r\n[Andere]\r\nx=1\r\n");

    // A UTF-8 file stays UTF-8 and keeps its LF line ends.
    writeAll(iniFile, "[s]\nOrt=K\xC3\xB6ln\n");
    EXPECT_TRUE(WriteIniValue(u"s"_s, u"Neu"_s, u"ä"_s));
    EXPECT_EQ(readAll(iniFile), QByteArray("[s]\nOrt=K\xC3\xB6ln\nNeu=\xC3\xA4\n"));
}

TEST_F(SettingsStore, WritesOnlyWhenChanged)
{
    // An empty value for a missing key creates nothing.
    EXPECT_TRUE(WriteIniValue(QString(), u"Leer"_s, QString()));
    EXPECT_FALSE(QFileInfo::exists(iniFile));
    EXPECT_FALSE(QFileInfo::exists(dataFolder));

    ASSERT_TRUE(WriteIniValue(QString(), u"Wert"_s, u"1"_s));
    QFile file(iniFile);
    const QDateTime old = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    const auto inode = QFileInfo(iniFile).fileTime(QFileDevice::FileBirthTime);

    EXPECT_TRUE(WriteIniValue(QString(), u"wert"_s, u"1"_s));
    EXPECT_EQ(QFileInfo(iniFile).lastModified(), old);
    EXPECT_EQ(QFileInfo(iniFile).fileTime(QFileDevice::FileBirthTime), inode);

    EXPECT_TRUE(WriteIniValue(QString(), u"Wert"_s, u"2"_s));
    EXPECT_NE(QFileInfo(iniFile).lastModified(), old);
}

TEST_F(SettingsStore, RegistryKeepsValuesAndWritesNothingForAnUnchangedOne)
{
    const QString values[] = {u"\"Meier\",\"Müller\""_s, u" Müller "_s, u"a\r\nb"_s,
                              u"C:\\Daten\\neu"_s, u"Zeile 1\nZeile 2\n"_s};
    const QDateTime old = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
    for (const int portable : {0, 1}) {
        SetPortableMode(portable);
        const QString store = portable ? iniFile : RegistryFile();
        for (const QString &value : values) {
            ASSERT_TRUE(WriteSetting(u"#t\\Sear_Adressen"_s, u"Liste"_s, value));
            EXPECT_EQ(ReadSetting(u"#t\\Sear_Adressen"_s, u"Liste"_s), value) << value.toStdString();
            QFile file(store);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
            file.close();
            EXPECT_TRUE(WriteSetting(u"#t\\Sear_Adressen"_s, u"Liste"_s, value));
            EXPECT_EQ(QFileInfo(store).lastModified(), old) << value.toStdString();
        }
    }
}

TEST_F(SettingsStore, RegistryKeyPaths)
{
    struct Case { QString keyPath; QString section; };
    const Case cases[] = {
        {u"#t\\Grid"_s, u"Software\\Brakkow\\Velmora\\Grid"_s},
        {u"#v"_s, u"Software\\Brakkow\\Velmora\\Var"_s},
        {u"#n"_s, u"Software\\Brakkow\\"_s + DefaultIniSection()},
        {QString(), u"Software\\Brakkow"_s},
        {u"\\Software\\Andere\\"_s, u"Software\\Andere"_s},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(WriteSetting(c.keyPath, u"Wert"_s, c.keyPath + u'!'));
        const IniFile registry = IniFile::load(RegistryFile());
        EXPECT_EQ(registry.value(c.section, u"Wert"_s), c.keyPath + u'!') << c.keyPath.toStdString();
        EXPECT_EQ(ReadSetting(c.keyPath, u"wert"_s), c.keyPath + u'!');
    }
    EXPECT_EQ(ReadSetting(u"#t\\Fehlt"_s, u"Wert"_s, u"d"_s), u"d"_s);
    EXPECT_FALSE(QFile::exists(iniFile));
}

TEST_F(SettingsStore, RegistryEmptyTextGivesDefaultAndUnchangedWritesNothing)
{
    EXPECT_TRUE(WriteSetting(u"#t"_s, u"Leer"_s, QString()));
    EXPECT_FALSE(QFile::exists(RegistryFile()));
    writeAll(RegistryFile(), "[Software\\Brakkow\\Velmora]\nLeer=\n");
    EXPECT_EQ(ReadSetting(u"#t"_s, u"Leer"_s, u"d"_s), u"d"_s);
    EXPECT_TRUE(WriteSetting(u"#t"_s, u"Leer"_s, QString()));
    EXPECT_EQ(readAll(RegistryFile()), QByteArray("[Software\\Brakkow\\Velmora]\nLeer=\n"));
}

TEST_F(SettingsStore, PortableRedirectionOnlyForModeOne)
{
    struct Case { int mode; bool redirected; };
    const Case cases[] = {{1, true}, {2, false}, {0, false}};
    for (const Case &c : cases) {
        SetPortableMode(c.mode);
        const QString value = u"m"_s + QString::number(c.mode);
        EXPECT_TRUE(WriteSetting(u"#t\\Grid"_s, u"Breite"_s, value));
        EXPECT_TRUE(WriteSetting(QString(), u"Oben"_s, value));
        const IniFile ini = IniFile::load(iniFile);
        const IniFile registry = IniFile::load(RegistryFile());
        EXPECT_EQ(ini.value(u"Velmora\\Grid"_s, u"Breite"_s) == value, c.redirected) << c.mode;
        EXPECT_EQ(ini.value(DefaultIniSection(), u"Oben"_s) == value, c.redirected) << c.mode;
        EXPECT_EQ(registry.value(u"Software\\Brakkow\\Velmora\\Grid"_s, u"Breite"_s) == value,
                  !c.redirected) << c.mode;
        EXPECT_EQ(ReadSetting(u"#t\\Grid"_s, u"Breite"_s), value);
    }
}

TEST_F(SettingsStore, UnwritableStoreFails)
{
    writeAll(m_dir.path() + "/config/Brakkow"_L1, "a file where the folder should be");
    EXPECT_FALSE(WriteSetting(u"#t"_s, u"x"_s, u"1"_s));
    SetDataFolder(m_dir.path() + "/config/Brakkow/sub/"_L1);
    EXPECT_ANY_THROW(WriteIniValue(QString(), u"x"_s, u"1"_s));
}

// A writer killed in the middle of rewriting the file leaves a complete
// file behind: the old one or a new one, never a truncated one.
TEST_F(SettingsStore, KilledWriteLeavesCompleteFile)
{
    const QString file = m_dir.path() + "/kill/test.ini"_L1;
    const QByteArray oldContent = "[s]\r\npayload=alt\r\nend=1\r\n";
    writeAll(file, oldContent);

    for (int round = 0; round < 3; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(VELMORA_SETTINGS_WRITER), {file});
        ASSERT_TRUE(writer.waitForStarted());
        // Kill the writer while its temporary file exists, i.e. mid-write.
        const QDir folder(QFileInfo(file).absolutePath());
        QElapsedTimer waited;
        waited.start();
        bool writing = false;
        while (!writing && waited.elapsed() < 10000) {
            writing = folder.entryList(QDir::Files | QDir::Hidden).size() > 1;
            if (!writing)
                QThread::usleep(200);
        }
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();
        EXPECT_TRUE(writing) << round;

        const IniFile ini = IniFile::load(file);
        const QString payload = ini.value(u"s"_s, u"payload"_s);
        EXPECT_EQ(ini.value(u"s"_s, u"end"_s), u"1"_s) << round;
        EXPECT_TRUE(payload == "alt"_L1 || payload == QString(4 << 20, u'x')
                    || payload == QString(4 << 20, u'y'))
            << round << " payload of " << payload.size();
    }
}

// A document save killed at a random moment leaves the old document or one
// of the complete new ones, in its encoding; the next save removes the
// temporary files the killed ones left.
TEST_F(SettingsStore, KilledDocumentSaveLeavesCompleteFile)
{
    const QString file = m_dir.path() + "/doc/brief.txt"_L1;
    const QByteArray oldContent = "alter Brief\r\n";
    writeAll(file, oldContent);
    const QByteArray ending = "\r\nEnde \xE4\r\n";
    const QByteArray complete[] = {oldContent, QByteArray(4 << 20, 'x') + ending,
                                   QByteArray(4 << 20, 'y') + QString::fromLatin1(ending).toUtf8()};
    KilledRun run;
    for (int round = 0; round < 4; ++round) {
        run.killWithin(QStringLiteral(VELMORA_SETTINGS_WRITER), {file, u"document"_s}, 3000);
        const QByteArray left = readAll(file);
        EXPECT_TRUE(std::find(std::begin(complete), std::end(complete), left) != std::end(complete))
            << round << ": " << left.size() << " bytes";
    }
    SaveFile(file, oldContent);
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
              "brief.txt");
}

TEST_F(SettingsStore, FullDiskLeavesOldFile)
{
    const QString file = m_dir.path() + "/full/test.ini"_L1;
    const QByteArray oldContent = "[s]\r\npayload=alt\r\nend=1\r\n";
    writeAll(file, oldContent);
    QProcess writer;
    writer.start(QStringLiteral(VELMORA_SETTINGS_WRITER), {file, u"full"_s});
    ASSERT_TRUE(writer.waitForFinished(30000));
    EXPECT_EQ(writer.exitCode(), 1);
    EXPECT_TRUE(writer.readAllStandardError().contains("kann nicht gesichert werden"));
    EXPECT_EQ(readAll(file), oldContent);
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{u"test.ini"_s});
}
