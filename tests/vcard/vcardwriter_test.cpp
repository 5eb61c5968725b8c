#include "database/vcard/vcardreader.h"
#include "database/vcard/vcardwriter.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

TEST(VCardWriter, FoldsAt75OctetsAndNeverInsideACharacter)
{
    const struct
    {
        const char *name;
        QString value;
    } cases[] = {
        {"ascii", QString(300, u'x')},
        {"umlauts", QString(200, u'ä')},
        {"shifted umlauts", u"a"_s + QString(200, u'ü')},
        {"four-byte characters", QString::fromUtf8(QByteArray(120, ' ').replace(' ', "\xF0\x9F\x98\x80"))},
        {"exactly one line", QString(70, u'y')},
    };
    for (const auto &c : cases) {
        VCardWriter writer;
        writer.begin();
        writer.add(u"NOTE"_s, QString(), c.value);
        writer.end();
        const QByteArray data = writer.data();
        for (const QByteArray &line : data.split('\n')) {
            EXPECT_LE(line.size(), 76) << c.name;   // 75 octets and the CR
            QStringDecoder utf8(QStringDecoder::Utf8);
            (void)utf8.decode(line);
            EXPECT_FALSE(utf8.hasError()) << c.name << ": a line ends inside a character";
        }
        EXPECT_TRUE(data.endsWith("\r\nEND:VCARD\r\n")) << c.name;
        const VCardReader reader(data);
        ASSERT_EQ(reader.cards().size(), 1) << c.name;
        EXPECT_EQ(reader.cards().first().version, u"4.0"_s);
        EXPECT_EQ(reader.cards().first().property(u"NOTE"_s)->value, c.value) << c.name;
    }
}

} // namespace
