#include "foundation/error.h"
#include "foundation/texts.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QPoint>

using namespace Qt::StringLiterals;

TEST(CutItem, CutsItemsUntilEmpty)
{
    QString list = u"a,b"_s;
    EXPECT_EQ(CutItem(list, u","_s), u"a"_s);
    EXPECT_EQ(list, u"b"_s);
    EXPECT_EQ(CutItem(list, u","_s), u"b"_s);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(CutItem(list, u","_s).isEmpty());
    EXPECT_TRUE(list.isEmpty());

    QString twoSeparators = u"a,,b"_s;
    CutItem(twoSeparators);
    EXPECT_TRUE(CutItem(twoSeparators).isEmpty());
    EXPECT_EQ(twoSeparators, u"b"_s);
}

TEST(CutItem, DetectsSeparatorWhenEmpty)
{
    struct Case { QString list; QString item; QString rest; };
    const Case cases[] = {
        {u"x;y,z"_s, u"x"_s, u"y,z"_s},
        {u"x<br>y"_s, u"x"_s, u"y"_s},
        {u"x|y;z"_s, u"x|y"_s, u"z"_s},
        {u"a\tb;c"_s, u"a"_s, u"b;c"_s},
        {u"plain"_s, u"plain"_s, QString()},
    };
    for (const Case &c : cases) {
        QString list = c.list;
        EXPECT_EQ(CutItem(list, QString()), c.item) << c.list.toStdString();
        EXPECT_EQ(list, c.rest) << c.list.toStdString();
    }
}

TEST(DetectSeparator, PriorityAndCandidates)
{
    struct Case { QString text; QString candidates; QString expected; };
    const Case cases[] = {
        {u"a,b"_s, {}, u","_s},
        {u"a,b<br>c"_s, {}, u"<br>"_s},
        {u"a<br>b|c"_s, {}, u"|"_s},
        {u"a|b;c"_s, {}, u";"_s},
        {u"a;b\tc"_s, {}, u"\t"_s},
        {u"abc"_s, {}, u"\t"_s},
        {u"a;b"_s, u",;"_s, u";"_s},
        {u"a;b,c"_s, u",;"_s, u","_s},
        {u"abc"_s, u"|;"_s, u"|"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DetectSeparator(c.text, c.candidates), c.expected) << c.text.toStdString();
}

TEST(ItemAt, Positions)
{
    struct Case { QString list; QString sep; int n; QString expected; };
    const Case cases[] = {
        {u"a;b;c"_s, u";"_s, 2, u"b"_s},
        {u"a;b;c"_s, u";"_s, 3, u"c"_s},
        {u"a;b;c"_s, u";"_s, 4, {}},
        {u"a;b;c"_s, u";"_s, 0, {}},
        {u"a;b;c"_s, u";"_s, -1, {}},
        {u"a;b,c"_s, {}, 2, u"b,c"_s},
        {u"a,,c"_s, u","_s, 3, u"c"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ItemAt(c.list, c.sep, c.n), c.expected) << c.list.toStdString() << " " << c.n;
}

TEST(ListWithout, DropsItemAndLeadingEmpties)
{
    struct Case { QString list; QString sep; int n; QString expected; };
    const Case cases[] = {
        {u"a,b,c"_s, u","_s, 2, u"a,c"_s},
        {u"a,b,c"_s, u","_s, 1, u"b,c"_s},
        {u"a,b,c"_s, u","_s, 5, u"a,b,c"_s},
        {u",a,,b"_s, u","_s, 0, u"a,,b"_s},
        {u"a,,b"_s, u","_s, 1, u"b"_s},
        {u"x;y;z"_s, {}, 3, u"x;y"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListWithout(c.list, c.sep, c.n), c.expected) << c.list.toStdString();
}

TEST(InList, FramedComparison)
{
    EXPECT_TRUE(InList(u"b"_s, u"a,b,c"_s));
    EXPECT_FALSE(InList(u"B"_s, u"a,b,c"_s));
    EXPECT_TRUE(InList(u"B"_s, u"a,b,c"_s, true));
    EXPECT_FALSE(InList(u"b"_s, u"a, b"_s));
    EXPECT_TRUE(InList(u" b"_s, u"a, b"_s));
    EXPECT_TRUE(InList(u"a"_s, u"a"_s));
    EXPECT_FALSE(InList(u"ab"_s, u"a,b"_s));
}

TEST(ReadIniSection, CopiesOneSection)
{
    const QStringList source = {u"[one]"_s, u"x=1"_s, u"[Two] trailing"_s, u"a=1"_s, u"  "_s,
                                u"b=2"_s, u"[three]"_s, u"c=3"_s};
    QStringList target = {u"old"_s};
    EXPECT_TRUE(ReadIniSection(source, target, u"two"_s, false, true));
    EXPECT_EQ(target, (QStringList{u"a=1"_s, u"b=2"_s}));
    EXPECT_TRUE(ReadIniSection(source, target, u"TWO"_s, true, false));
    EXPECT_EQ(target, (QStringList{u"a=1"_s, u"b=2"_s, u"a=1"_s, u"  "_s, u"b=2"_s}));
    EXPECT_FALSE(ReadIniSection(source, target, u"four"_s, false, true));
    EXPECT_TRUE(target.isEmpty());
}

TEST(TextRoutines, ReplaceRemoveAndPositions)
{
    EXPECT_EQ(ReplaceAll(u"aAa"_s, u"a"_s, u"b"_s), u"bAb"_s);
    EXPECT_EQ(ReplaceAll(u"aAa"_s, u"a"_s, u"b"_s, true), u"bbb"_s);
    EXPECT_EQ(ReplaceAll(u"aaa"_s, u"aa"_s, u"b"_s), u"ba"_s);
    QString inPlace = u"x-y-z"_s;
    ReplaceAllIn(inPlace, u"-"_s, u"+"_s);
    EXPECT_EQ(inPlace, u"x+y+z"_s);

    EXPECT_EQ(RemoveAll(u"aabb"_s, u"ab"_s), QString());
    EXPECT_EQ(RemoveAll(u"xabx"_s, u"ab"_s), u"xx"_s);

    EXPECT_EQ(PosNoCase(u"B"_s, u"abcb"_s), 2);
    EXPECT_EQ(PosNoCase(QString(), u"abc"_s), 0);
    EXPECT_EQ(PosNoCase(u"x"_s, u"abc"_s), 0);
    EXPECT_EQ(PosNoCaseFrom(u"b"_s, u"abcb"_s, 2), 4);
    EXPECT_EQ(PosNoCaseFrom(u"b"_s, u"abcb"_s, 4), 0);
    EXPECT_EQ(LastPosNoCase(u"B"_s, u"abcb"_s), 4);
    EXPECT_EQ(LastPosNoCase(u"z"_s, u"abcb"_s), 0);
}

TEST(TextRoutines, TrimSeparatorAndRemoveEnclosed)
{
    EXPECT_EQ(TrimSeparator(u",,a,b,,"_s, u","_s), u"a,b"_s);
    EXPECT_EQ(TrimSeparator(u"ORaORor"_s, u"or"_s), u"ORa"_s);
    EXPECT_EQ(TrimSeparator(u"abc"_s, u","_s), u"abc"_s);
    EXPECT_EQ(TrimSeparator(u"abc"_s, QString()), u"abc"_s);

    EXPECT_EQ(RemoveEnclosed(u"a<b>c</b>d"_s, QString(), 0, u"<>"_s), u"acd"_s);
    EXPECT_EQ(RemoveEnclosed(u"a<b>c</b>d"_s, QString(), 1, u"<>"_s), u"ac</b>d"_s);
    EXPECT_EQ(RemoveEnclosed(u"a<B x>c<br>d"_s, u"b"_s, 0, u"<>"_s), u"acd"_s);
    EXPECT_EQ(RemoveEnclosed(u"a<b c"_s, QString(), 0, u"<>"_s), u"a<b c"_s);
    EXPECT_EQ(RemoveEnclosed(u"x{y}z"_s, u"{"_s, 0, u"{}"_s), u"xz"_s);
    EXPECT_EQ(RemoveEnclosed(u"<<bx>b>"_s, u"b"_s, 0, u"<>"_s), QString());
}

TEST(TextRoutines, PadShortenDigits)
{
    EXPECT_EQ(PadRight(u"ab"_s, 4, u'.'), u"ab.."_s);
    EXPECT_EQ(PadRight(u"abcdef"_s, 4), u"abcdef"_s);
    EXPECT_EQ(ShortenPath(u"C:\\Users\\name\\Documents\\file.txt"_s, 20), u"C:\\...\\file.txt"_s);
    EXPECT_EQ(ShortenPath(u"C:\\short.txt"_s, 20), u"C:\\short.txt"_s);
    EXPECT_EQ(ShortenPath(u"C:\\Users\\name\\Documents\\file.txt"_s, 4),
              u"C:\\Users\\name\\Documents\\file.txt"_s);
    EXPECT_EQ(ShortenPath(u"/home/name/Documents/file.txt"_s, 20), u"/.../file.txt"_s);
    EXPECT_TRUE(IsDigits(QString()));
    EXPECT_TRUE(IsDigits(u"0123"_s));
    EXPECT_FALSE(IsDigits(u"12a"_s));
    EXPECT_FALSE(IsDigits(u"-1"_s));
}

TEST(TextRoutines, RaiseMessageThrowsGeneralError)
{
    try {
        RaiseMessage(u"Fehlt"_s);
        FAIL();
    } catch (const VelmoraError &error) {
        EXPECT_EQ(error.message(), u"Fehlt"_s);
    }
}

TEST(Conversions, StrToIntLoose)
{
    struct Case { QString text; int expected; };
    const Case cases[] = {
        {u"12abc"_s, 12}, {u"abc"_s, 0}, {QString(), 0}, {u"-1"_s, -1}, {u"+7"_s, 7},
        {u"5x"_s, 5}, {u" 42"_s, 42}, {u"12 "_s, 12}, {u"-"_s, 0},
        {u"99999999999"_s, 999999999}, {u"2147483647"_s, 2147483647},
        {u"-2147483648"_s, -2147483647 - 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StrToIntLoose(c.text), c.expected) << c.text.toStdString();
}

TEST(Conversions, IsYes)
{
    const QString yes[] = {u"Ja"_s, u"X"_s, u"on"_s, u"2"_s, u"-1"_s, u"5x"_s, u"j"_s, u"oui"_s,
                           u"WAHR"_s, u"true"_s, u"an"_s, u"y"_s, u"Yes"_s, u"w"_s, u"o"_s};
    const QString no[] = {QString(), u"0"_s, u"nein"_s, u"off"_s, u"false"_s, u"j,ja"_s,
                          u" ja"_s, u"00"_s};
    for (const QString &text : yes)
        EXPECT_TRUE(IsYes(text)) << text.toStdString();
    for (const QString &text : no)
        EXPECT_FALSE(IsYes(text)) << text.toStdString();
}

TEST(Conversions, YesNoItem)
{
    EXPECT_EQ(YesNoItem(true), u"1"_s);
    EXPECT_EQ(YesNoItem(false), u"0"_s);
    EXPECT_EQ(YesNoItem(true, u"ja;nein"_s), u"ja"_s);
    EXPECT_EQ(YesNoItem(false, u"ja;nein"_s), u"nein"_s);
}

TEST(Conversions, StrToFloatLoose)
{
    struct Case { QString text; double expected; };
    const Case cases[] = {
        {u"1234,56"_s, 1234.56}, {u"1,234.56"_s, 1234.56}, {u"1'234.5"_s, 1234.5},
        {u"1.234,56"_s, 1.23456}, {u"3.5 kg"_s, 3.5}, {u"kg"_s, 0}, {QString(), 0},
        {u"-2,5"_s, -2.5}, {u"1e3"_s, 1000}, {u"2e"_s, 2}, {u".5"_s, 0.5},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(StrToFloatLoose(c.text), c.expected) << c.text.toStdString();
}

TEST(Conversions, StrToFloatLocalUsesLocaleDecimal)
{
    // The test main pins a German locale: "," is its decimal separator.
    EXPECT_DOUBLE_EQ(StrToFloatLocal(u"1234,56"_s), 1234.56);
    EXPECT_DOUBLE_EQ(StrToFloatLocal(u"1.234,56"_s), 1.234);
}

TEST(Conversions, FormatAmount)
{
    struct Case { double number; QString expected; };
    const Case cases[] = {
        {0, u"0.00"_s}, {1234.5, u"1234.50"_s}, {-2, u"-2.00"_s}, {0.004, u"0.00"_s},
        {-0.004, u"0.00"_s}, {1234567.891, u"1234567.89"_s}, {0.125, u"0.13"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatAmount(c.number), c.expected) << c.number;
    EXPECT_EQ(FormatAmountText(u"1.234,5"_s), u"1.23"_s);
    EXPECT_EQ(FormatAmountText(u"1234,5"_s), u"1234.50"_s);
}

TEST(Conversions, StrToDateLoose)
{
    struct Case { QString text; QDate expected; };
    const Case cases[] = {
        {u"24.12.2012"_s, QDate(2012, 12, 24)},
        {u"12/24/2012"_s, QDate(2012, 12, 24)},
        {u"2012-12-24"_s, QDate(2012, 12, 24)},
        {u"24.12.2012 10:30"_s, QDate(2012, 12, 24)},
        {u"2012-12-24 10:30"_s, QDate(2012, 12, 24)},
        {u"1.2.2013"_s, QDate(2013, 2, 1)},
        {u"24.12.12"_s, QDate(2012, 12, 24)},
        {u"1.2.13"_s, QDate(2013, 2, 1)},
        // Two-digit years fall into the window of fifty years around today.
        {u"29.02.24"_s, QDate(2024, 2, 29)},
        {u"22.12.91"_s, QDate(1991, 12, 22)},
        {u"29.02.00"_s, QDate(2000, 2, 29)},
        {u"29.02.2000"_s, QDate(2000, 2, 29)},
        {u"0.12.2012"_s, QDate()},
        {u"24.12.0000"_s, QDate()},
        {u"24..2012"_s, QDate()},
        {u"24.12."_s, QDate()},
        {u"31.02.2012"_s, QDate()},
        {u"heute"_s, QDate()},
        {QString(), QDate()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StrToDateLoose(c.text), c.expected) << c.text.toStdString();
}

TEST(Conversions, TimesAndDateTimes)
{
    EXPECT_EQ(StrToTimeLoose(u"10:30"_s), QTime(10, 30));
    EXPECT_EQ(StrToTimeLoose(u"10:30:15"_s), QTime(10, 30, 15));
    EXPECT_EQ(StrToTimeLoose(u"7:05"_s), QTime(7, 5));
    EXPECT_FALSE(StrToTimeLoose(u"24:00"_s).isValid());
    EXPECT_FALSE(StrToTimeLoose(u"10:60"_s).isValid());
    EXPECT_EQ(StrToDateTimeLoose(u"02.03.2019 16:56:00"_s), QDateTime(QDate(2019, 3, 2), QTime(16, 56)));
    EXPECT_EQ(StrToDateTimeLoose(u"02.03.2019 24:00"_s), QDateTime(QDate(2019, 3, 2), QTime(0, 0)));
    EXPECT_EQ(StrToTimeLoose(u"24.12.2012 10:30"_s), QTime(10, 30));
    EXPECT_FALSE(StrToTimeLoose(u"später"_s).isValid());
    EXPECT_EQ(StrToDateTimeLoose(u" 24.12.2012 10:30 "_s), QDateTime(QDate(2012, 12, 24), QTime(10, 30)));
    EXPECT_EQ(StrToDateTimeLoose(u"2012-12-24"_s), QDateTime(QDate(2012, 12, 24), QTime(0, 0)));
    // The short date-time form has a two-digit year, read like StrToDateLoose reads it.
    EXPECT_EQ(StrToDateTimeLoose(u"24.12.12 10:30"_s), QDateTime(QDate(2012, 12, 24), QTime(10, 30)));
    // The part after the date goes through StrToTimeLoose, so a word before the time is skipped.
    EXPECT_EQ(StrToDateTimeLoose(u"24.12.2012 um 10:30"_s), QDateTime(QDate(2012, 12, 24), QTime(10, 30)));
    EXPECT_FALSE(StrToDateTimeLoose(u"   "_s).isValid());
    EXPECT_FALSE(StrToDateTimeLoose(u"nie"_s).isValid());
}

TEST(Conversions, VarToStrSafe)
{
    EXPECT_EQ(VarToStrSafe(QVariant()), QString());
    EXPECT_EQ(VarToStrSafe(QVariant(QMetaType(QMetaType::QString))), QString());
    EXPECT_EQ(VarToStrSafe(42), u"42"_s);
    EXPECT_EQ(VarToStrSafe(1.5), u"1,5"_s);
    EXPECT_EQ(VarToStrSafe(u"Text"_s), u"Text"_s);
    EXPECT_EQ(VarToStrSafe(QVariant(QPoint(1, 2))), QString());
}

TEST(Encodings, UrlEncode)
{
    EXPECT_EQ(UrlEncode("a b&c", true), QByteArray("a+b%26c"));
    EXPECT_EQ(UrlEncode("a b&c", false), QByteArray("a%20b%26c"));
    EXPECT_EQ(UrlEncode("|{}", false), QByteArray("%7C{}"));
    EXPECT_EQ(UrlEncode("*-./:@_", false), QByteArray("*-./:@_"));
    EXPECT_EQ(UrlEncode("\xE4~", false), QByteArray("%E4%7E"));
    EXPECT_EQ(UrlEncodeUmlauts(u"Grüße aus Köln"_s), u"Gr%FC%DFe%20aus%20K%F6ln"_s);
}

TEST(Encodings, HtmlEntities)
{
    struct Case { QString text; int mode; QString expected; };
    const Case cases[] = {
        {u"a<b"_s, 1, u"a&lt;b"_s},
        {u"a b"_s, 1, u"a&nbsp;b"_s},
        {u"a b"_s, 0, u"a b"_s},
        {u"Mäßig \"x\""_s, 0, u"M&auml;&szlig;ig \"x\""_s},
        {u"a\r\nb"_s, 1, u"a\r\nb"_s},
        {u"a\r\nb"_s, 2, u"a<br>b"_s},
        {u"A&B"_s, 2, u"A&B"_s},
        {u"&Auml;&lt;"_s, -1, u"Ä&lt;"_s},
        {u"&Auml;&lt;&nbsp;&quot;"_s, -2, u"Ä< \""_s},
        {u"&amp;"_s, -2, u"&amp;"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HtmlEntities(c.text, c.mode), c.expected) << c.text.toStdString() << c.mode;
}

TEST(Encodings, HexText)
{
    EXPECT_EQ(BinToHexText(QByteArray("\x00\xAB\x10", 3)), u"00AB10"_s);
    EXPECT_EQ(HexTextToBin(u"0x00ab10"_s), QByteArray("\x00\xAB\x10", 3));
    EXPECT_EQ(HexTextToBin(u"ABC"_s), QByteArray("\xAB"));
    EXPECT_EQ(HexTextToBin(u"41+142"_s), QByteArray("A"));
    EXPECT_TRUE(HexTextToBin(QString()).isEmpty());
}
