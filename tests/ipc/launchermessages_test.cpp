#include "foundation/folders.h"
#include "foundation/ipc/messagechannel.h"
#include "foundation/ipc/sendmsg.h"
#include "foundation/settings.h"
#include "launcher/velmoramain.h"

#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <QtTest/QTest>

namespace {

int runSend(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(VELMORA_SEND_PROGRAM), arguments);
    if (!process.waitForStarted(5000))
        return -1;
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return process.exitCode();
}

} // namespace

TEST(LauncherMessagesTest, TheMainWindowShowsCopyDataTextsAsInformation)
{
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    SetDataFolder(dataDir.path() + QLatin1Char('/'));
    SetDocFolder(dataDir.path() + QStringLiteral("/docs/"));
    SetButtonFile(QStringLiteral("setup/_bt_mini.ini"));
    ScriptedInteraction scripted;
    TVelmoraMain main(programDir.path());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    scripted.messages.clear(); // what start-up had to say about the missing button file

    EXPECT_EQ(runSend({QStringLiteral("--window"), QString::number(main.winId()), QStringLiteral("Hallo")}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripted.messages.size() == 1; }, 5000));
    EXPECT_EQ(scripted.messages.at(0).text, QStringLiteral("Hallo"));
    EXPECT_EQ(scripted.messages.at(0).type, Interaction::DialogType::Information);

    WindowMessage empty = WindowMessage::forText(WindowMessage::CopyData, QStringLiteral("Hallo"), 0);
    qToLittleEndian<quint32>(0, empty.data.data() + 4);
    EXPECT_EQ(MessageChannel::deliver(main.winId(), empty), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripted.messages.size() == 2; }, 5000));
    EXPECT_EQ(scripted.messages.at(1).text, QString()) << "byte count 0 shows an empty message";

    EXPECT_EQ(SendTextToWindow(main.winId(), QStringLiteral("42"), WindowMessage::Number, 0), 1);
    QTest::qWait(100);
    EXPECT_EQ(scripted.messages.size(), 2) << "only copy-data texts are shown";
}
