#include "foundation/filetypes.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SniffFileType, SignatureTable)
{
    struct Case { QByteArray data; QString type; };
    const Case cases[] = {
        {"BM\x36\x00", u"bmp"_s},
        {"\xFF\xD8\xFF", u"jpg"_s},
        {"\xFF\xD8\xFF\xE0rest", u"jpg"_s},
        {"\x89PNG\r\n\x1A\n", u"png"_s},
        {"\xD7\xCD\xC6\x9A\x00\x00", u"wmf"_s},
        {QByteArray("\x00\x00\x01\x00\x01\x00\x20\x20\x04\x00", 10), u"ico"_s},
        {"GIF89a\x01\x00", u"gif"_s},
        {"%PDF-1.4", u"pdf"_s},
        {"MZP\x00", u"exe"_s},
        {"{\\rtf1\\ansi", u"rtf"_s},
        {"ABS0LUTEDATA", u"abs"_s},
        {QByteArray("\x81\x75\xE4\x39\x01\x00\xFF", 7), u"tdbd"_s},
        {QByteArray("\x96\x19\xE0\xBD\x01\x00", 6), u"cds"_s},
        {QByteArray("\x00\x01\x00\x00Standard Jet DB", 19), u"mdb"_s},
        {QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10), u"doc"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SniffFileType(c.data), c.type) << c.data.toHex().constData();
}

TEST(SniffFileType, NearMissesAndShortData)
{
    const QByteArray misses[] = {
        {},
        "B",
        "GIF87a\x01\x00",
        "MZ\x90\x00",
        "\xFF\xD8",
        "\x89PN",
        "\x89png",
        "{\\rtf1",
        "ABSOLUTEDATA",
        QByteArray("\x00\x00\x01\x00\x01\x00\x20\x20", 8),
        QByteArray("\x00\x01\x00\x00Standart", 12),
        QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8),
        "bm",
        " %PDF-",
    };
    for (const QByteArray &data : misses)
        EXPECT_EQ(SniffFileType(data), QString()) << data.toHex().constData();
}
