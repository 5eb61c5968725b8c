#include "foundation/atomicfile.h"
#include "foundation/error.h"
#include "foundation/textfile.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

TEST(TextCodec, DetectsEncodingAndLineEnd)
{
    struct Case { QByteArray bytes; QString text; TextEncoding encoding; bool bom; LineEnd lineEnd; };
    const Case cases[] = {
        {"a\r\nb", u"a\r\nb"_s, TextEncoding::Windows1252, false, LineEnd::CrLf},
        {"a\nb\r\n", u"a\nb\r\n"_s, TextEncoding::Windows1252, false, LineEnd::Lf},
        {"a\rb", u"a\rb"_s, TextEncoding::Windows1252, false, LineEnd::Cr},
        {"M\xC3\xBCller", u"Müller"_s, TextEncoding::Utf8, false, LineEnd::CrLf},
        {"\xEF\xBB\xBFM\xC3\xBCller", u"Müller"_s, TextEncoding::Utf8, true, LineEnd::CrLf},
        {"M\xFCller \x80", u"Müller €"_s, TextEncoding::Windows1252, false, LineEnd::CrLf},
        {QByteArray("\xFF\xFE" "a\0\n\0", 6), u"a\n"_s, TextEncoding::Utf16LE, true, LineEnd::Lf},
        {QByteArray("\xFE\xFF\0a", 4), u"a"_s, TextEncoding::Utf16BE, true, LineEnd::CrLf},
        {"\x81\x8D", u"\u0081\u008D"_s, TextEncoding::Windows1252, false, LineEnd::CrLf},
    };
    for (const Case &c : cases) {
        TextFormat format;
        EXPECT_EQ(DecodeText(c.bytes, &format), c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(format.encoding, c.encoding) << c.bytes.toHex().constData();
        EXPECT_EQ(format.bom, c.bom) << c.bytes.toHex().constData();
        EXPECT_EQ(format.lineEnd, c.lineEnd) << c.bytes.toHex().constData();
    }
}

TEST(TextCodec, OnlyTheFirstMarkIsTheByteOrderMark)
{
    const QByteArray files[] = {
        QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFtext"),
        QByteArray("\xFF\xFE\xFF\xFEt\0", 6),
        QByteArray("\xFE\xFF\xFE\xFF\0t", 6),
    };
    for (const QByteArray &bytes : files) {
        TextFormat format;
        const QString text = DecodeText(bytes, &format);
        EXPECT_TRUE(text.startsWith(QChar(0xFEFF))) << bytes.toHex().constData();
        EXPECT_EQ(EncodeText(text, format), bytes) << bytes.toHex().constData();
    }
}

TEST(TextCodec, WritesWindows1252WithCrLfByDefault)
{
    const QString text = u"Grüße €\nzweite\r\ndritte"_s;
    const TextFormat format = WriteFormatFor(text);
    EXPECT_EQ(format.encoding, TextEncoding::Windows1252);
    EXPECT_EQ(EncodeText(text, format), QByteArray("Gr\xFC\xDF" "e \x80\r\nzweite\r\ndritte"));
    EXPECT_EQ(EncodeText(u"a\nb"_s, {TextEncoding::Utf8, true, LineEnd::Lf}),
              QByteArray("\xEF\xBB\xBF" "a\nb"));
}

TEST(TextCodec, TextBeyondWindows1252IsWrittenAsUtf8)
{
    const QString text = u"Łódź"_s;
    EXPECT_FALSE(IsWindows1252Encodable(text));
    EXPECT_EQ(WriteFormatFor(text).encoding, TextEncoding::Utf8);
    EXPECT_EQ(DecodeText(EncodeText(text, WriteFormatFor(text))), text);
    EXPECT_EQ(EncodeWindows1252(text), QByteArray("?\xF3" "d?"));
}

TEST(TextCodec, SettingSwitchesWritesToUtf8)
{
    SetWriteEncoding(TextEncoding::Utf8);
    EXPECT_EQ(EncodeText(u"ä"_s, WriteFormatFor(u"ä"_s)), QByteArray("\xC3\xA4"));
    SetWriteEncoding(TextEncoding::Windows1252);
    EXPECT_EQ(EncodeText(u"ä"_s, WriteFormatFor(u"ä"_s)), QByteArray("\xE4"));
}

TEST(TextCodec, Windows1252RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);
}

TEST(TextCodec, Utf8GoesStraightToWindows1252)
{
    // Every Windows-1252 byte survives the way from UTF-8.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    QByteArray out("vorne:");
    ASSERT_TRUE(AppendWindows1252(DecodeWindows1252(all).toUtf8(), out));
    EXPECT_EQ(out, "vorne:" + all);

    // A character beyond Windows-1252, a sequence cut short, an overlong
    // form, a stray continuation byte: refused, and nothing appended.
    for (const QByteArray &refused : {QString(u"Ω"_s).toUtf8(), QByteArray("ab\xC3"), QByteArray("\xC0\xA0"),
                                      QByteArray("\x80"), QString(u"😀"_s).toUtf8()}) {
        QByteArray kept("x");
        EXPECT_FALSE(AppendWindows1252(refused, kept)) << refused.toHex().constData();
        EXPECT_EQ(kept, "x");
    }
}

TEST(TextFiles, FormatIsKeptOnSave)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(u"notiz.txt"_s);
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBFzeile\neins");
    }
    TextFormat format;
    const QString text = ReadTextFile(name, &format);
    WriteTextFile(name, text + u"\nä"_s, KeepFormatFor(format, text));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBFzeile\neins\n\xC3\xA4"));
}

TEST(TextFiles, BytesAppendAndErrors)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(u"sub/log.txt"_s);
    EXPECT_TRUE(WriteTextFile(QByteArray("eins\r\n"), name, true));
    EXPECT_TRUE(WriteTextFile(QByteArray("zwei\r\n"), name, true));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("eins\r\nzwei\r\n"));
    file.close();
    EXPECT_TRUE(WriteTextFile(QByteArray("neu"), name, false));
    EXPECT_EQ(ReadTextFile(name), u"neu"_s);

    EXPECT_THROW(ReadTextFile(dir.filePath(u"fehlt.txt"_s)), VelmoraError);
    EXPECT_THROW(WriteTextFile(u"/proc/velmora/x.txt"_s, u"x"_s), VelmoraError);
}

// The next writer of a file removes what a killed one left, never the
// temporary file of a writer still at work.
TEST(TextFiles, StaleTemporariesGoLiveOnesStay)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"brief.txt"_s);
    QFile stale(dir.filePath(u".brief.txt.k1ll3d.tmp"_s));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    QFile other(dir.filePath(u".brief.txt.bak"_s));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    AtomicFile writing(target);
    writing.write("halb");
    const QStringList during = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(during.size(), 2) << during.join(u' ').toStdString();
    EXPECT_TRUE(during.contains(u".brief.txt.bak"_s));
    EXPECT_FALSE(during.contains(u".brief.txt.k1ll3d.tmp"_s));

    WriteTextFile(target, u"fertig"_s);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    writing.commit();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' '), u".brief.txt.bak brief.txt"_s);
    EXPECT_EQ(ReadTextFile(target), u"halb"_s);
}
