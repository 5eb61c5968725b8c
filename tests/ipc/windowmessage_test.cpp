#include "foundation/ipc/sendmsg.h"
#include "foundation/ipc/windowmessage.h"
#include "foundation/ipc/windowspec.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

QByteArray record(quint32 value, quint32 byteCount, const QByteArray &bytes)
{
    QByteArray result(8, '\0');
    qToLittleEndian<quint32>(value, result.data());
    qToLittleEndian<quint32>(byteCount, result.data() + 4);
    return result + bytes;
}

QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

TEST(WindowSpecTest, ReadsTheLaunchersNotation)
{
    struct Case
    {
        const char *text;
        const char *className;
        const char *title;
    } cases[] = {
        {"@TEditorMain", "TEditorMain", ""},
        {"@TEditorMain:Text Editor", "TEditorMain", "Text Editor"},
        {"@XClock:Uhr: groß", "XClock", "Uhr: groß"},
        {"@@TRtf@Main@", "TRtfMain", ""},
        {"Text Editor", "", "Text Editor"},
        {"Titel:mit@Zeichen", "", "Titel:mit@Zeichen"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const WindowSpec spec = WindowSpec::fromText(QString::fromUtf8(c.text));
        EXPECT_EQ(spec.className(), QString::fromUtf8(c.className)) << c.text;
        EXPECT_EQ(spec.title(), QString::fromUtf8(c.title)) << c.text;
    }
}

TEST(WindowSpecTest, EmptyPartsMatchAnythingOthersExactly)
{
    const WindowSpec classOnly(QStringLiteral("XClock"), QString());
    EXPECT_TRUE(classOnly.matches(QStringLiteral("XClock"), QStringLiteral("beliebig")));
    EXPECT_FALSE(classOnly.matches(QStringLiteral("xclock"), QString()));
    const WindowSpec both(QStringLiteral("XClock"), QStringLiteral("Uhr"));
    EXPECT_TRUE(both.matches(QStringLiteral("XClock"), QStringLiteral("Uhr")));
    EXPECT_FALSE(both.matches(QStringLiteral("XClock"), QStringLiteral("Uhr 2")));
    EXPECT_FALSE(both.matches(QStringLiteral("XTerm"), QStringLiteral("Uhr")));
}

TEST(WindowMessageTest, CopyDataRecordCountsTheNulInUtf16Units)
{
    const WindowMessage hallo =
        WindowMessage::forText(WindowMessage::CopyData, QStringLiteral("Hallo"), 7);
    EXPECT_EQ(hallo.wParam, 7);
    EXPECT_EQ(hallo.data, record(7, 12, utf16(QStringLiteral("Hallo")) + QByteArray(2, '\0')));

    const WindowMessage empty = WindowMessage::forText(WindowMessage::CopyData, QString(), 0);
    EXPECT_EQ(empty.data, record(0, 2, QByteArray(2, '\0')));
}

TEST(WindowMessageTest, NumberAndTextMessagesRoundTrip)
{
    const QString astral = QStringLiteral("Grüße \U0001F600 \U00010348 €");
    struct Case
    {
        quint32 message;
        QString text;
        qint32 value;
        QString received;
    } cases[] = {
        {WindowMessage::Number, QStringLiteral("42"), 3, QStringLiteral("42")},
        {WindowMessage::Number, QStringLiteral("abc"), 3, QStringLiteral("0")},
        {WindowMessage::Number, QStringLiteral(" -17 Stück"), 3, QStringLiteral("-17")},
        {WindowMessage::NumberWithValue, QStringLiteral("-8"), 0, QStringLiteral("-8")},
        {WindowMessage::Text8Bit, QStringLiteral("Grüße €"), 1, QStringLiteral("Grüße €")},
        {WindowMessage::TextUtf16, astral, 1, astral},
        {WindowMessage::AtomText, astral, 0, astral},
        {WindowMessage::CopyData, astral, 9, astral},
        {WindowMessage::CopyData, QStringLiteral("Hallo"), 0, QStringLiteral("Hallo")},
        {WindowMessage::HomePage, QStringLiteral("Hallo"), 3, QString()},
    };
    for (const Case &c : cases) {
        WindowMessage message = WindowMessage::forText(c.message, c.text, c.value);
        EXPECT_EQ(ReceiveMessageText(message), c.received) << c.message << ' ' << qPrintable(c.text);
        EXPECT_EQ(message.result, 1);
    }
}

TEST(WindowMessageTest, NumberMessagesCarryTheValueInLParam)
{
    const WindowMessage message =
        WindowMessage::forText(WindowMessage::NumberWithValue, QStringLiteral("42"), 0);
    EXPECT_EQ(message.wParam, 42);
    EXPECT_EQ(message.lParam, 0);
    EXPECT_TRUE(message.data.isEmpty());
    const WindowMessage atom = WindowMessage::forText(WindowMessage::AtomText, QStringLiteral("abc"), 5);
    EXPECT_EQ(atom.lParam, 4);
    const WindowMessage home = WindowMessage::forText(WindowMessage::HomePage, QStringLiteral("abc"), 5);
    EXPECT_EQ(home.message, 0x1400u);
    EXPECT_EQ(home.wParam, 0);
    EXPECT_EQ(home.lParam, 0);
    EXPECT_TRUE(home.data.isEmpty());
}

TEST(WindowMessageTest, ReceivedCopyDataStaysInsideItsRecord)
{
    const QByteArray hallo = utf16(QStringLiteral("Hallo"));
    struct Case
    {
        const char *name;
        QByteArray data;
        QString text;
    } cases[] = {
        {"byte count 0", record(1, 0, hallo + QByteArray(2, '\0')), QString()},
        {"no data", record(1, 12, QByteArray()), QString()},
        {"no record", QByteArray(), QString()},
        {"cut record", QByteArray(6, 'x'), QString()},
        {"stops at the byte count", record(1, 6, hallo), QStringLiteral("Hal")},
        {"odd byte count", record(1, 7, hallo), QStringLiteral("Hal")},
        {"stops at the first NUL", record(1, 12, utf16(QStringLiteral("Ha")) + QByteArray(2, '\0') + hallo),
         QStringLiteral("Ha")},
        {"count beyond what arrived", record(1, 4000, hallo), QStringLiteral("Hallo")},
        {"no terminating NUL", record(1, 10, hallo), QStringLiteral("Hallo")},
    };
    for (const Case &c : cases) {
        WindowMessage message;
        message.message = WindowMessage::CopyData;
        message.data = c.data;
        EXPECT_EQ(ReceiveMessageText(message), c.text) << c.name;
        EXPECT_EQ(message.result, 1) << c.name;
    }
}

TEST(WindowMessageTest, AtomTextReadsAtMostItsBuffer)
{
    WindowMessage message = WindowMessage::forText(WindowMessage::AtomText, QStringLiteral("Hallo"), 0);
    message.lParam = 3;
    EXPECT_EQ(ReceiveMessageText(message), QStringLiteral("Ha"));
    message.lParam = 0;
    EXPECT_EQ(ReceiveMessageText(message), QString());
}

TEST(WindowMessageTest, UnknownNumbersAreNeitherSentNorAnswered)
{
    EXPECT_EQ(WindowMessage::forText(1123, QStringLiteral("x"), 1).message, 0u);
    EXPECT_EQ(SendTextToWindow(12345, QStringLiteral("x"), 1129, 0), 0);
    EXPECT_EQ(SendCopyData(0, 1, QStringLiteral("x")), 0);
    WindowMessage message;
    message.message = 1123;
    EXPECT_EQ(ReceiveMessageText(message), QString());
    EXPECT_EQ(message.result, 0);
}
