#include "foundation/widgets/shellopen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace Qt::StringLiterals;

TEST(ShellOpen, EmptyTargetDoesNothing)
{
    EXPECT_EQ(ShellOpen(QString()), 0);
    EXPECT_EQ(ShellOpen(QString(), u"-x"_s), 0);
}

namespace {

bool appears(const QString &file)
{
    for (int i = 0; i < 250 && !QFile::exists(file); ++i)
        QThread::msleep(20);
    return QFile::exists(file);
}

} // namespace

TEST(ShellOpen, ProgramWithParametersIsStarted)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"gestartet"_s);
    EXPECT_GT(ShellOpen(u"/usr/bin/touch"_s, u"\""_s + marker + u'"'), 32);
    EXPECT_TRUE(appears(marker));
    const QString byName = dir.filePath(u"über den Suchpfad"_s);
    EXPECT_GT(ShellOpen(u"touch"_s, u"\""_s + byName + u'"'), 32);
    EXPECT_TRUE(appears(byName));
}

TEST(ShellOpen, ProgramWithoutParametersIsStarted)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"gelaufen"_s);
    const QString script = dir.filePath(u"programm"_s);
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\ntouch \"" + QFile::encodeName(marker) + "\"\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_GT(ShellOpen(script), 32);
    EXPECT_TRUE(appears(marker));
}

TEST(ShellOpen, MissingFileFails)
{
    QTemporaryDir dir;
    for (const QString &target : {dir.filePath(u"fehlt.txt"_s), dir.filePath(u"fehlt/"_s),
                                  u"kein-solches-programm-%1"_s.arg(QCoreApplication::applicationPid())}) {
        EXPECT_LE(ShellOpen(target), 32) << target.toStdString();
        EXPECT_LE(ShellOpen(target, u"-x"_s), 32) << target.toStdString();
    }
}
