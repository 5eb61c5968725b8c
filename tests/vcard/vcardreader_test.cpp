#include "database/vcard/vcardreader.h"
#include "database/vcard/vcardtext.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString valueOf(const VCard &card, const char *name)
{
    const VCardProperty *property = card.property(QLatin1String(name));
    return property ? VCardUnescaped(property->value, card.isLegacy()) : u"(fehlt)"_s;
}

TEST(VCardReader, UnfoldsLinesAndTakesBothTypeSpellings)
{
    const QByteArray data = "BEGIN:VCARD\r\n"
                            "VERSION:3.0\r\n"
                            "N:M\xC3\xBCller;Anna;;Dr.;\r\n"
                            "TEL;TYPE=work,voice:+41 44 123 45 67\r\n"
                            "TEL;TYPE=WORK;TYPE=VOICE;TYPE=pref:+41 44 123 45 68\r\n"
                            "item1.TEL;type=\"CELL\":079\r\n"
                            "NOTE:Eine lange Notiz\\, die \xC3\xBC\r\n"
                            " ber zwei\r\n"
                            "\t Zeilen geht\r\n"
                            "END:VCARD\r\n";
    const VCardReader reader(data);
    ASSERT_TRUE(reader.errors().isEmpty()) << reader.errors().first().message.toStdString();
    ASSERT_EQ(reader.cards().size(), 1);
    const VCard &card = reader.cards().first();
    EXPECT_EQ(card.version, u"3.0"_s);
    EXPECT_EQ(card.line, 1);
    EXPECT_EQ(valueOf(card, "NOTE"), u"Eine lange Notiz, die über zwei Zeilen geht"_s);
    const QList<const VCardProperty *> numbers = card.all(u"TEL"_s);
    ASSERT_EQ(numbers.size(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(numbers.at(i)->hasType(u"work"_s)) << i;
        EXPECT_TRUE(numbers.at(i)->hasType(u"voice"_s)) << i;
        EXPECT_FALSE(numbers.at(i)->hasType(u"cell"_s)) << i;
        EXPECT_EQ(numbers.at(i)->isPreferred(), i == 1) << i;
    }
    EXPECT_EQ(numbers.at(2)->group, u"item1"_s);
    EXPECT_TRUE(numbers.at(2)->hasType(u"cell"_s));
    EXPECT_EQ(numbers.at(2)->line, 6);
}

TEST(VCardReader, ReadsQuotedPrintableAndCharsetsOfVersion21)
{
    const QByteArray data = "BEGIN:VCARD\n"
                            "VERSION:2.1\n"
                            "N;CHARSET=ISO-8859-1:M\xFCller;J\xFCrg\n"
                            "TEL;WORK;VOICE:044 1\n"
                            "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Erste Zeile=0D=0AZweite Zeile mit =C3=\n"
                            "=BC und =3D\n"
                            "ADR;HOME;QUOTED-PRINTABLE:;;Stra=DFe 1;Z=FCrich\n"
                            "EMAIL;INTERNET:a@b.ch\n"
                            "END:VCARD\n";
    const VCardReader reader(data);
    ASSERT_TRUE(reader.errors().isEmpty()) << reader.errors().first().message.toStdString();
    ASSERT_EQ(reader.cards().size(), 1);
    const VCard &card = reader.cards().first();
    EXPECT_TRUE(card.isLegacy());
    EXPECT_EQ(VCardComponents(card.property(u"N"_s)->value, u';', true), (QStringList{u"Müller"_s, u"Jürg"_s}));
    EXPECT_TRUE(card.property(u"TEL"_s)->hasType(u"work"_s));
    EXPECT_TRUE(card.property(u"TEL"_s)->hasType(u"VOICE"_s));
    EXPECT_EQ(valueOf(card, "NOTE"), u"Erste Zeile\r\nZweite Zeile mit ü und ="_s);
    // Without CHARSET a value that is no UTF-8 reads as Windows-1252.
    EXPECT_EQ(VCardComponents(card.property(u"ADR"_s)->value, u';', true).value(2), u"Straße 1"_s);
    EXPECT_EQ(valueOf(card, "EMAIL"), u"a@b.ch"_s);
}

TEST(VCardReader, ACardThatCannotBeReadIsNamedByItsLineAndTheOthersAreRead)
{
    const QByteArray data = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Eins\r\nEND:VCARD\r\n"            // 1-4
                            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Zwei\r\nkein Doppelpunkt\r\n"   // 5-8
                            "FN:noch Zwei\r\nEND:VCARD\r\n"                                  // 9-10
                            "Streutext\r\nnoch mehr\r\n"                                     // 11-12
                            "BEGIN:VCARD\r\nVERSION:5.0\r\nFN:Vier\r\nEND:VCARD\r\n"         // 13-16
                            "BEGIN:VCARD\r\nVERSION:4.0\r\nN;CHARSET=KLINGONISCH:x\r\nEND:VCARD\r\n"   // 17-20
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:F\xC3\xBC" "nf\r\nEND:VCARD\r\n"        // 21-24
                            "BEGIN:VCARD\r\nFN:Sechs\r\n";                                   // 25-26
    const VCardReader reader(data);
    QStringList names;
    for (const VCard &card : reader.cards())
        names.append(valueOf(card, "FN"));
    EXPECT_EQ(names, (QStringList{u"Eins"_s, u"Fünf"_s}));
    const struct
    {
        int line;
        const char *part;
    } expected[] = {{8, "Doppelpunkt"}, {11, "außerhalb einer Karte"}, {14, "5.0"}, {19, "KLINGONISCH"}, {25, "END:VCARD"}};
    ASSERT_EQ(reader.errors().size(), int(std::size(expected)));
    for (int i = 0; i < reader.errors().size(); ++i) {
        EXPECT_EQ(reader.errors().at(i).line, expected[i].line) << i;
        EXPECT_TRUE(reader.errors().at(i).message.contains(QString::fromUtf8(expected[i].part)))
            << reader.errors().at(i).message.toStdString();
    }
}

TEST(VCardReader, TakesParametersQuotedAndLineEndsOfEveryKind)
{
    const QByteArray data = "\xEF\xBB\xBF" "BEGIN:VCARD\rVERSION:4.0\r"
                            "X-TEST;LABEL=\"Bahnhofstr. 1; Bern: Mitte\";TYPE=a,b:Wert:mit Doppelpunkt\n"
                            "END:VCARD";
    const VCardReader reader(data);
    ASSERT_TRUE(reader.errors().isEmpty()) << reader.errors().first().message.toStdString();
    ASSERT_EQ(reader.cards().size(), 1);
    const VCardProperty *property = reader.cards().first().property(u"X-TEST"_s);
    ASSERT_TRUE(property);
    EXPECT_EQ(property->parameter(u"LABEL"_s), QStringList{u"Bahnhofstr. 1; Bern: Mitte"_s});
    EXPECT_EQ(property->parameter(u"TYPE"_s), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(property->value, u"Wert:mit Doppelpunkt"_s);
    EXPECT_EQ(property->line, 3);
}

} // namespace
