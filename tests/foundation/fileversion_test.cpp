#include "foundation/fileversion.h"
#include "foundation/folders.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

TEST(ReadFileVersion, ProgramWithVersion)
{
    const QString program = QStringLiteral(VELMORA_VERSIONED_PROGRAM);
    EXPECT_EQ(ReadFileVersion(program), u"0.5.0.15"_s);
    EXPECT_EQ(ReadFileVersion(program, u"FileVersion"_s), u"0.5.0.15"_s);
    EXPECT_EQ(ReadFileVersion(program, u"CompanyName"_s), QString());
    EXPECT_EQ(ReadNumericFileVersion(program), u"0.5.0.15"_s);

    // The running program reads its own version.
    QProcess process;
    process.start(program, {});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("0.5.0.15|0.5.0.15\n"));
}

TEST(ReadFileVersion, ProgramsOfTheSuite)
{
    const QString folder = qEnvironmentVariable("VELMORA_PROGRAM_DIR");
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(ReadFileVersion(folder + "/velmora"_L1), u"0.1.0.2"_s);
    EXPECT_EQ(ReadNumericFileVersion(folder + "/bin/editor"_L1), u"0.5.0.15"_s);
    EXPECT_EQ(ReadNumericFileVersion(folder + "/bin/scrivane"_L1), u"0.5.0.15"_s);
}

TEST(ReadFileVersion, FilesWithoutVersion)
{
    // The running test program carries none.
    EXPECT_EQ(ReadFileVersion(), QString());
    EXPECT_EQ(ReadFileVersion(ProgramFile()), QString());
    EXPECT_EQ(ReadNumericFileVersion(), u"0"_s);

    QTemporaryDir dir;
    const QString text = dir.filePath(u"text.txt"_s);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x7F" "ELF kaputt");
    file.close();
    EXPECT_EQ(ReadFileVersion(text), QString());
    EXPECT_EQ(ReadNumericFileVersion(text), u"0"_s);

    EXPECT_EQ(ReadFileVersion(dir.filePath(u"fehlt"_s)), QString());
    EXPECT_EQ(ReadNumericFileVersion(dir.filePath(u"fehlt"_s)), QString());
}
