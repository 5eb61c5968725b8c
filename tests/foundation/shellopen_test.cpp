#include "foundation/widgets/shellopen.h"

#include <gtest/gtest.h>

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

TEST(ShellOpen, ProgramWithParametersIsStarted)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"gestartet"_s);
    EXPECT_GT(ShellOpen(u"/usr/bin/touch"_s, u"\""_s + marker + u'"'), 32);
    for (int i = 0; i < 100 && !QFile::exists(marker); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marker));
}
