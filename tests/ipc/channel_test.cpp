#include "foundation/ipc/messagechannel.h"
#include "foundation/ipc/messagereceiver.h"
#include "foundation/ipc/sendmsg.h"
#include "foundation/ipc/windowfinder.h"

#include "peerprocess.h"
#include "x11testsupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>
#include <QtEndian>

#include <QtTest/QTest>

#include <csignal>

namespace {

struct Received
{
    WindowMessage message;
    QString text;
};

// A main window of this process that records what its receiver reports.
class ReceivingWindow
{
public:
    ReceivingWindow() : receiver(&window)
    {
        window.setWindowTitle(uniqueName(QStringLiteral("Empfänger ")));
        window.show();
        QObject::connect(&receiver, &MessageReceiver::messageReceived,
                         [this](const WindowMessage &message, const QString &text) {
                             received.append({message, text});
                         });
    }

    bool waitForMessages(qsizetype count)
    {
        return QTest::qWaitFor([&] { return received.size() >= count; }, 5000);
    }

    QWidget window;
    MessageReceiver receiver;
    QList<Received> received;
};

class PeerChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_peer = std::make_unique<PeerProcess>(
            PeerProcess::peerProgram(),
            PeerProcess::peerArguments(m_className, QStringLiteral("Gegenstelle")));
        m_window = m_peer->waitForReady();
        ASSERT_NE(m_window, 0u);
        ASSERT_EQ(waitForWindow(WindowSpec(m_className, QString())), m_window);
    }

    // The peer's report of the next message: number, wParam, lParam, byte
    // count and text.
    QList<QByteArray> nextMessage()
    {
        QList<QByteArray> fields = m_peer->waitForLine("message").split(' ');
        if (fields.size() == 4)
            fields.append(QByteArray()); // the empty text, trimmed off the line
        if (fields.size() == 5)
            fields[4] = QByteArray::fromPercentEncoding(fields[4]);
        return fields;
    }

    QString m_className = uniqueName(QStringLiteral("TGegen"));
    std::unique_ptr<PeerProcess> m_peer;
    WId m_window = 0;
};

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

} // namespace

TEST(ChannelTest, SendingToAWindowOfTheOwnProcessIsADirectCall)
{
    ReceivingWindow target;
    EXPECT_EQ(SendCopyData(target.window.winId(), 5, QStringLiteral("Hallo")), 1);
    ASSERT_TRUE(target.waitForMessages(1));
    const Received &hallo = target.received.first();
    EXPECT_EQ(hallo.text, QStringLiteral("Hallo"));
    EXPECT_EQ(hallo.message.message, WindowMessage::CopyData);
    EXPECT_EQ(hallo.message.wParam, 5);
    EXPECT_EQ(qFromLittleEndian<quint32>(hallo.message.data.constData() + 4), 12u);

    EXPECT_EQ(SendTextToWindow(target.window.winId(), QStringLiteral("42"), WindowMessage::Number, 0), 1);
    ASSERT_TRUE(target.waitForMessages(2));
    EXPECT_EQ(target.received.at(1).text, QStringLiteral("42"));
}

TEST_F(PeerChannelTest, TextsAndNumbersArriveInTheirLayouts)
{
    const QString astral = QStringLiteral("Grüße \U0001F600\U0001D11E €");
    struct Case
    {
        quint32 message;
        QString text;
        qint32 value;
        QList<QByteArray> report;
    } cases[] = {
        {WindowMessage::CopyData, QStringLiteral("Hallo"), 0, {"74", "0", "0", "12", "Hallo"}},
        {WindowMessage::CopyData, QStringLiteral("Hallo"), -3, {"74", "-3", "0", "12", "Hallo"}},
        {WindowMessage::CopyData, QString(), 1, {"74", "1", "0", "2", ""}},
        {WindowMessage::CopyData, astral, 2, {"74", "2", "0", number((astral.size() + 1) * 2), astral.toUtf8()}},
        {WindowMessage::Number, QStringLiteral("42"), 7, {"1124", "42", "7", "-1", "42"}},
        {WindowMessage::Number, QStringLiteral("abc"), 7, {"1124", "0", "7", "-1", "0"}},
        {WindowMessage::NumberWithValue, QStringLiteral("-5"), 0, {"1125", "-5", "0", "-1", "-5"}},
        {WindowMessage::Text8Bit, QStringLiteral("Grüße €"), 4, {"1126", "0", "4", "-1", "Grüße €"}},
        {WindowMessage::TextUtf16, astral, 4, {"1127", "0", "4", "-1", astral.toUtf8()}},
        {WindowMessage::AtomText, astral, 4, {"1128", "0", number(astral.size() + 1), "-1", astral.toUtf8()}},
        {WindowMessage::HomePage, QStringLiteral("Hallo"), 4, {"5120", "0", "0", "-1", ""}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SendTextToWindow(m_window, c.text, c.message, c.value), 1) << c.message;
        EXPECT_EQ(nextMessage(), c.report) << c.message << ' ' << qPrintable(c.text);
    }
}

TEST_F(PeerChannelTest, ARecordWithByteCountZeroGivesAnEmptyText)
{
    WindowMessage message = WindowMessage::forText(WindowMessage::CopyData, QStringLiteral("Hallo"), 6);
    qToLittleEndian<quint32>(0, message.data.data() + 4);
    EXPECT_EQ(MessageChannel::deliver(m_window, message), 1);
    EXPECT_EQ(nextMessage(), (QList<QByteArray>{"74", "6", "0", "0", ""}));
}

TEST_F(PeerChannelTest, LongTextsArriveWholeUpToTheLimit)
{
    const QString long1 = QString(1000000, u'ä') + u'!';
    EXPECT_EQ(SendCopyData(m_window, 0, long1), 1);
    const QList<QByteArray> report = nextMessage();
    EXPECT_EQ(report.value(3), number((long1.size() + 1) * 2));
    EXPECT_TRUE(report.value(4) == long1.toUtf8());

    const QString tooLong(MessageChannel::MaxTextBytes / 2, u'x');
    EXPECT_EQ(SendCopyData(m_window, 0, tooLong), 0);
    EXPECT_EQ(SendCopyData(m_window, 0, QStringLiteral("Danach")), 1);
    EXPECT_EQ(nextMessage().value(4), "Danach");
}

TEST_F(PeerChannelTest, AStoppedOrVanishedReceiverGivesZero)
{
    ::kill(pid_t(m_peer->processId()), SIGSTOP);
    WindowMessage message = WindowMessage::forText(WindowMessage::CopyData, QStringLiteral("Hallo"), 0);
    EXPECT_EQ(MessageChannel::deliver(m_window, message, 200), 0);
    ::kill(pid_t(m_peer->processId()), SIGCONT);
    // The text given up on is not shown late.
    EXPECT_EQ(SendCopyData(m_window, 0, QStringLiteral("Danach")), 1);
    EXPECT_EQ(nextMessage().value(4), "Danach");

    m_peer->process().kill();
    ASSERT_TRUE(m_peer->waitForExit());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(SendCopyData(m_window, 0, QStringLiteral("Hallo")), 0);
    EXPECT_LT(elapsed.elapsed(), 1000);
}

TEST(ChannelTest, WindowsWithoutAReceiverAnswerZeroAtOnce)
{
    const QString title = uniqueName(QStringLiteral("Uhr "));
    PeerProcess clock(QStringLiteral("xclock"), {QStringLiteral("-title"), title});
    const WId window = waitForWindow(WindowSpec(QString(), title));
    ASSERT_NE(window, 0u);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(SendCopyData(window, 0, QStringLiteral("Hallo")), 0);
    EXPECT_LT(elapsed.elapsed(), 1000);

    QWidget plain;
    plain.show();
    EXPECT_EQ(SendCopyData(plain.winId(), 0, QStringLiteral("Hallo")), 0);
}

TEST(VelmoraSendTest, SendsToTheNamedWindowAndPrintsTheResult)
{
    ReceivingWindow target;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target.window));
    const QString id = QString::number(target.window.winId());

    const SendRun hallo = runVelmoraSend({QStringLiteral("--window"), id, QStringLiteral("--value"),
                                   QStringLiteral("3"), QStringLiteral("Hallo \U0001F600")});
    EXPECT_EQ(hallo.exitCode, 0);
    EXPECT_EQ(hallo.output, "1");
    ASSERT_TRUE(target.waitForMessages(1));
    EXPECT_EQ(target.received.first().text, QStringLiteral("Hallo \U0001F600"));
    EXPECT_EQ(target.received.first().message.wParam, 3);

    const SendRun hex = runVelmoraSend({QStringLiteral("--window"),
                                 QStringLiteral("0x") + QString::number(target.window.winId(), 16),
                                 QStringLiteral("zwei"), QStringLiteral("Wörter")});
    EXPECT_EQ(hex.exitCode, 0);
    ASSERT_TRUE(target.waitForMessages(2));
    EXPECT_EQ(target.received.at(1).text, QStringLiteral("zwei Wörter"));
}

TEST(VelmoraSendTest, FindsByClassAndFailsWithoutWindowOrAnswer)
{
    const QString className = uniqueName(QStringLiteral("TZiel"));
    PeerProcess peer(PeerProcess::peerProgram(), PeerProcess::peerArguments(className, QStringLiteral("Ziel")));
    ASSERT_NE(peer.waitForReady(), 0u);
    ASSERT_NE(waitForWindow(WindowSpec(className, QString())), 0u);

    const SendRun found = runVelmoraSend({QStringLiteral("--class"), className, QStringLiteral("--title"),
                                   QStringLiteral("Ziel"), QStringLiteral("Hallo")});
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.output, "1");
    EXPECT_TRUE(peer.waitForLine("message").endsWith(" 12 Hallo"));

    const SendRun missing = runVelmoraSend({QStringLiteral("--class"), uniqueName(QStringLiteral("TNiemand")),
                                     QStringLiteral("Hallo")});
    EXPECT_EQ(missing.exitCode, 1);

    QWidget silent;
    silent.show();
    const SendRun unanswered = runVelmoraSend({QStringLiteral("--window"), QString::number(silent.winId()),
                                        QStringLiteral("Hallo")});
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_EQ(unanswered.output, "0");

    EXPECT_EQ(runVelmoraSend({QStringLiteral("--window"), QStringLiteral("xyz"), QStringLiteral("Hallo")}).exitCode, 1);
    EXPECT_EQ(runVelmoraSend({QStringLiteral("--class"), className}).exitCode, 1);
}

TEST(VelmoraSendTest, SendsOtherMessageNumbersAndTheGoHomeRequestWithoutText)
{
    ReceivingWindow target;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target.window));
    const QString id = QString::number(target.window.winId());
    const QString message = QStringLiteral("--message");

    const SendRun home = runVelmoraSend({QStringLiteral("--window"), id, message, QStringLiteral("0x1400")});
    EXPECT_EQ(home.exitCode, 0);
    EXPECT_EQ(home.output, "1");
    ASSERT_TRUE(target.waitForMessages(1));
    EXPECT_EQ(target.received.first().message.message, WindowMessage::HomePage);
    EXPECT_EQ(target.received.first().text, QString());

    EXPECT_EQ(runVelmoraSend({QStringLiteral("--window"), id, message, QStringLiteral("1127"),
                              QStringLiteral("Grüße")}).exitCode, 0);
    ASSERT_TRUE(target.waitForMessages(2));
    EXPECT_EQ(target.received.at(1).message.message, WindowMessage::TextUtf16);
    EXPECT_EQ(target.received.at(1).text, QStringLiteral("Grüße"));

    EXPECT_EQ(runVelmoraSend({QStringLiteral("--window"), id, message, QStringLiteral("1127")}).exitCode, 1)
        << "a text message needs its text";
    EXPECT_EQ(runVelmoraSend({QStringLiteral("--window"), id, message, QStringLiteral("1123"),
                              QStringLiteral("x")}).exitCode, 1);
    EXPECT_EQ(runVelmoraSend({QStringLiteral("--window"), id, message, QStringLiteral("abc"),
                              QStringLiteral("x")}).exitCode, 1);
    QTest::qWait(100);
    EXPECT_EQ(target.received.size(), 2);
}
