#include "documentdump.h"

#include "formats/picture/metafileimage.h"
#include "formats/rtf/rtfkept.h"
#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfwriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QTextTable>

using namespace Qt::StringLiterals;

namespace {

QString dataPath(const QString &name)
{
    return QDir(qEnvironmentVariable("VELMORA_TEST_DATA")).filePath(name);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString readRtf(const QByteArray &rtf, bool *wellFormed = nullptr)
{
    QTextDocument document;
    const bool ok = RtfReader().read(rtf, &document);
    if (wellFormed)
        *wellFormed = ok;
    return document.toPlainText();
}

// Each hand-written fixture has a golden dump of the document it reads to.
// VELMORA_UPDATE_GOLDEN=1 rewrites the dumps; review them before committing.
class RtfFixture : public ::testing::TestWithParam<const char *>
{
};

TEST_P(RtfFixture, ReadsToTheGoldenDocument)
{
    const QString name = QString::fromLatin1(GetParam());
    const QByteArray rtf = readFile(dataPath(name + QStringLiteral(".rtf")));
    ASSERT_FALSE(rtf.isEmpty()) << qPrintable(name);
    QTextDocument document;
    EXPECT_TRUE(RtfReader().read(rtf, &document));
    const QString dump = dumpDocument(document);
    const QString goldenPath = dataPath(name + QStringLiteral(".dump"));
    if (qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN")) {
        QFile out(goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(dump.toUtf8());
    }
    EXPECT_EQ(dump.toStdString(), QString::fromUtf8(readFile(goldenPath)).toStdString());

    // The writer keeps everything the reader understood.
    QTextDocument again;
    EXPECT_TRUE(RtfReader().read(RtfWriter::write(document), &again));
    EXPECT_EQ(dumpDocument(again).toStdString(), dump.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RtfFixture,
                         ::testing::Values("formats", "codepages", "unicode", "nested", "lists",
                                           "tables", "pictures", "wordlike", "libreoffice"));

TEST(RtfReader, DecodesEachFontsCodePage)
{
    const QString text = readRtf(readFile(dataPath(QStringLiteral("codepages.rtf"))));
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Grüße € “quoted”"));
    EXPECT_EQ(lines[1], QStringLiteral("Привет"));
    EXPECT_EQ(lines[2], QStringLiteral("αβγ"));
    EXPECT_EQ(lines[3], QStringLiteral("žčř"));
    EXPECT_EQ(lines[4], QStringLiteral("あい"));
    EXPECT_EQ(lines[5], QStringLiteral("АБ ÀÁ"));
}

TEST(RtfReader, SkipsUnicodeFallbacks)
{
    const QStringList lines =
        readRtf(readFile(dataPath(QStringLiteral("unicode.rtf")))).split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Euro €, arrow →, Omega Ω."));
    EXPECT_EQ(lines[1], QStringLiteral("two Я bytes, back to one Я."));
    EXPECT_EQ(lines[2], QStringLiteral("none Яа."));
    EXPECT_EQ(lines[3], QStringLiteral("minus \uF020 and smile 😀."));
    EXPECT_EQ(lines[4], QStringLiteral("group ends fallback 你x"));
}

TEST(RtfReader, NumbersListsFromTablesAndOldStyleGroups)
{
    QTextDocument document;
    RtfReader().read(readFile(dataPath(QStringLiteral("lists.rtf"))), &document);
    struct Expected { const char *text; QTextListFormat::Style style; int indent; const char *item; };
    const Expected expected[] = {
        {"first bullet", QTextListFormat::ListDisc, 1, nullptr},
        {"second bullet", QTextListFormat::ListDisc, 1, nullptr},
        {"nested bullet", QTextListFormat::ListCircle, 2, nullptr},
        {"plain paragraph", QTextListFormat::ListStyleUndefined, 0, nullptr},
        {"one", QTextListFormat::ListDecimal, 1, "1."},
        {"two", QTextListFormat::ListDecimal, 1, "2."},
        {"two a", QTextListFormat::ListLowerAlpha, 2, "(a)"},
        {"unknown list", QTextListFormat::ListDisc, 1, nullptr},
        {"old bullet", QTextListFormat::ListDisc, 1, nullptr},
        {"old bullet two", QTextListFormat::ListDisc, 1, nullptr},
        {"old number", QTextListFormat::ListDecimal, 1, "1)"},
        {"old number two", QTextListFormat::ListDecimal, 1, "2)"},
    };
    QTextBlock block = document.begin();
    for (const Expected &e : expected) {
        ASSERT_TRUE(block.isValid()) << e.text;
        EXPECT_EQ(block.text(), QString::fromUtf8(e.text));
        QTextList *list = block.textList();
        if (e.style == QTextListFormat::ListStyleUndefined) {
            EXPECT_EQ(list, nullptr) << e.text;
        } else {
            ASSERT_NE(list, nullptr) << e.text;
            EXPECT_EQ(list->format().style(), e.style) << e.text;
            EXPECT_EQ(list->format().indent(), e.indent) << e.text;
            if (e.item) {
                EXPECT_EQ(list->itemText(block), QString::fromUtf8(e.item)) << e.text;
            }
        }
        block = block.next();
    }
    EXPECT_FALSE(block.isValid());
}

TEST(RtfReader, KeepsPngAndJpegPicturesWithTheirBytes)
{
    QTextDocument document;
    RtfReader().read(readFile(dataPath(QStringLiteral("pictures.rtf"))), &document);
    QStringList names;
    QByteArrayList metafiles;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.hasProperty(RtfKept::PictureProperty))
                metafiles << format.property(RtfKept::PictureProperty).toByteArray();
            else if (format.isImageFormat())
                names << format.toImageFormat().name();
        }
    }
    // The metafile, which Qt cannot draw, is kept as its group.
    EXPECT_EQ(metafiles, QByteArrayList{"{\\pict\\wmetafile8\\picw100\\pich100 010009000003}"});
    ASSERT_EQ(names.size(), 3);
    const QByteArray png = document.resource(QTextDocument::ImageResource, QUrl(names[0])).toByteArray();
    const QByteArray jpeg = document.resource(QTextDocument::ImageResource, QUrl(names[1])).toByteArray();
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_EQ(document.resource(QTextDocument::ImageResource, QUrl(names[2])).toByteArray(), png);
    QImage image;
    ASSERT_TRUE(image.loadFromData(png));
    EXPECT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
}

// Damaged input: the reader must come back, report damage where there is
// some, and keep the text it saw.
TEST(RtfReader, RecoversFromDamagedInput)
{
    const QByteArray deep = QByteArray(100000, '{') + "deep text";
    QByteArray manyGroups = "{\\rtf1 ";
    for (int i = 0; i < 20000; ++i)
        manyGroups += "{\\b x}";
    manyGroups += '}';
    const struct {
        const char *name;
        QByteArray rtf;
        const char *contains;
        bool wellFormed;
    } cases[] = {
        {"truncated in text", "{\\rtf1\\ansi {\\b kept text", "kept text", false},
        {"truncated in control word", "{\\rtf1 Hallo\\pa", "Hallo", false},
        {"truncated in hex escape", "{\\rtf1 caf\\'e", "caf", false},
        {"truncated in picture", "{\\rtf1 before{\\pict\\pngblip 89504e", "before", false},
        {"stray closing braces", "{\\rtf1 one}}} ignored", "one", true},
        {"closing before opening", "}}{\\rtf1 two}", "two", false},
        {"no header", "just words", "just words", false},
        {"huge numbers", "{\\rtf1\\fs99999999999999999999 \\li-99999999999\\uc999999999 big\\u999999999999 "
                         "\\sl-2147483648\\fi-99999999999\\tx99999999999 x}", "big", true},
        {"binary past the end", "{\\rtf1 kept\\bin99999999999 }", "kept", false},
        {"huge picture", "{\\rtf1 a{\\pict\\pngblip\\picwgoal2147483647\\pichgoal2147483647\\picscalex999999 "
                         "89504e470d0a1a0a}b}", "a\xEF\xBF\xBC" "b", true},
        {"deep nesting", deep, "deep text", false},
        {"many groups", manyGroups, "xxxxxxxxxx", true},
        {"word too long", "{\\rtf1 \\" + QByteArray(5000, 'a') + " after}", "after", true},
        {"unknown star group unclosed", "{\\rtf1 seen{\\*\\zzz lost", "seen", false},
        {"zero bytes", QByteArray("{\\rtf1 a\0b}", 11), "ab", true},
        {"backslash at end", "{\\rtf1 end\\", "end", false},
        {"lists without tables", "{\\rtf1\\pard\\ls5\\ilvl99 item\\par}", "item", true},
        {"cells without a row definition", "{\\rtf1\\intbl a\\cell b\\cell\\row after}", "b", true},
        {"row without cells", "{\\rtf1\\trowd\\cellx100\\row kept}", "kept", true},
        {"boundaries going back", "{\\rtf1\\trowd\\cellx3000\\cellx1000\\cellx-5\\intbl x\\cell y\\cell z\\cell\\row}", "z", true},
        {"more cells than boundaries", "{\\rtf1\\trowd\\cellx1000\\intbl one\\cell two\\cell three\\cell\\row}", "three", true},
        {"merges without origin", "{\\rtf1\\trowd\\clmrg\\clvmrg\\cellx1000\\clvmrg\\cellx2000\\intbl m\\cell n\\cell\\row}", "n", true},
        {"table cut off", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl first\\cell sec", "sec", false},
        {"text after the last cell", "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell stray\\row}", "stray", true},
    };
    for (const auto &c : cases) {
        bool wellFormed = true;
        const QString text = readRtf(c.rtf, &wellFormed);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.contains))) << c.name << ": " << qPrintable(text);
        EXPECT_EQ(wellFormed, c.wellFormed) << c.name;
    }
}

TEST(RtfReader, RecognisesRtfByItsHeader)
{
    EXPECT_TRUE(RtfReader::isRtf("{\\rtf1\\ansi}"));
    EXPECT_TRUE(RtfReader::isRtf("\xEF\xBB\xBF \r\n{\\rtf1}"));
    EXPECT_FALSE(RtfReader::isRtf("plain {\\rtf1}"));
    EXPECT_FALSE(RtfReader::isRtf("{\\rt"));
}

// What LibreOffice and Word write that a plain reader gets wrong.
TEST(RtfReader, ReadsRaisedTextLeadingBlanksAndEscapedLinks)
{
    QTextDocument raised;
    RtfReader().read("{\\rtf1 H{\\dn6 2}O x\\up6 2\\up0  y\\dn0 z}", &raised);
    QStringList runs;
    for (auto it = raised.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        const char *mark = format.verticalAlignment() == QTextCharFormat::AlignSubScript ? "_"
                           : format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? "^" : "";
        runs << mark + it.fragment().text();
    }
    EXPECT_EQ(runs, (QStringList{"H", "_2", "O x", "^2", " yz"}));

    for (const QByteArray &lead : {QByteArray("\xEF\xBB\xBF"), QByteArray(" \t\r\n"),
                                   QByteArray("\xEF\xBB\xBF\r\n  ")}) {
        bool wellFormed = false;
        EXPECT_EQ(readRtf(lead + "{\\rtf1 Text}", &wellFormed), QStringLiteral("Text"));
        EXPECT_TRUE(wellFormed);
    }

    const struct { const char *instruction; const char *href; } links[] = {
        {"HYPERLINK \"https://example.org/?q=\\\\\"a\\\\\"\"", "https://example.org/?q=\"a\""},
        {"HYPERLINK \"C:\\\\\\\\Daten\\\\\\\\a.rtf\" \\\\l \"Marke\"", "C:\\Daten\\a.rtf"},
        {"HYPERLINK https://example.org/plain \\\\o \"Tipp\"", "https://example.org/plain"},
    };
    for (const auto &link : links) {
        QTextDocument document;
        RtfReader().read(QByteArray("{\\rtf1{\\field{\\*\\fldinst{") + link.instruction
                             + "}}{\\fldrslt Verweis}}}", &document);
        EXPECT_EQ(document.begin().begin().fragment().charFormat().anchorHref(),
                  QString::fromUtf8(link.href)) << link.instruction;
    }
}

// Nested tables stay in their outer cell as tab-separated text; the flat
// copy for older readers is not read twice.
TEST(RtfReader, KeepsNestedTablesInTheirCell)
{
    QTextDocument document;
    RtfReader().read("{\\rtf1\\trowd\\cellx3000\\cellx6000\\pard\\intbl outer "
                     "\\pard\\intbl\\itap2 in1\\nestcell in2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
                     "{\\nonesttables in1 in2\\par}\\pard\\intbl\\itap1 rest\\cell b\\cell\\row}", &document);
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    const auto *table = qobject_cast<QTextTable *>(frames.first());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 2);
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    cell.setPosition(table->cellAt(0, 0).lastPosition(), QTextCursor::KeepAnchor);
    EXPECT_EQ(cell.selectedText(), QStringLiteral("outer in1\tin2\t\u2029rest"));
}

// What other programs write, from the test files of other RTF readers
// (see the README): the text they hold and their paragraphs' alignment.
TEST(RtfReader, ReadsOtherReadersTestFiles)
{
    const struct
    {
        const char *file;
        QStringList paragraphs;   // the text of each block, blanks at the ends aside
        QList<Qt::Alignment> alignments;   // of the first blocks, where given
    } cases[] = {
        {"rtfjs-implicit-par.rtf", {u"LINE1 - APPLE"_s, u"LINE2 - BANANA"_s, u"LINE3 - CLEAN"_s}, {}},
        {"rtfjs-paragraph-properties.rtf",
         {u"This is a simple five paragraph document."_s, u"This is the second paragraph with a\u2028line break and it is centered."_s,
          u"This is the third paragraph."_s, u"This is the fourth paragraph and it is right aligned."_s,
          u"And this paragraph is left aligned again."_s},
         {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft}},
        {"striprtf-sample_3.rtf",
         {u"A\tproduto de RTU de bexiga"_s, u"B\turetra  prostática"_s, u"C\tassoalho vesical"_s,
          u"D\tbase da lesão de assoalho"_s},
         {}},
        {"striprtf-unicode.rtf", {u"柔道"_s}, {}},
        {"striprtf-issue_28.rtf", {u"印刷情况反映："_s, u"201-003-00155 (Multiple)"_s, QString(), u"市政府情况反映："_s,
                                   u"022-021-00768 (Multiple)"_s}, {}},
        {"striprtf-line_break_textedit_mac.rtf", {u"A"_s, u"B"_s, u"C"_s}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QTextDocument document;
        EXPECT_TRUE(RtfReader().read(readFile(dataPath(QString::fromLatin1(c.file))), &document));
        QStringList paragraphs;
        QList<Qt::Alignment> alignments;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            paragraphs.append(block.text().trimmed());
            alignments.append(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        }
        EXPECT_EQ(paragraphs, c.paragraphs);
        if (!c.alignments.isEmpty())
            EXPECT_EQ(alignments.mid(0, c.alignments.size()), c.alignments);
    }
    // Symbols by \uN, in a table of a converter's output.
    const QString symbols = readRtf(readFile(dataPath(u"striprtf-TX_RTF32_18.0.541.501.rtf"_s)));
    for (const char16_t symbol : {u'≤', u'≥', u'β', u'μ', u'Ⅷ', u'↑'})
        EXPECT_TRUE(symbols.contains(QChar(symbol))) << int(symbol);
    EXPECT_TRUE(readRtf(readFile(dataPath(u"striprtf-french.rtf"_s))).startsWith(u"10‘000"_s));
}

TEST(RtfReader, ALastParagraphWithoutParKeepsItsFormat)
{
    const struct
    {
        const char *rtf;
        Qt::Alignment alignment;
    } cases[] = {
        {"{\\rtf1\\ansi \\pard\\qc Hello}", Qt::AlignHCenter},
        {"{\\rtf1\\ansi {\\pard\\qr Hello}}", Qt::AlignRight},
        {"{\\rtf1\\ansi \\pard\\qc Eins\\par\\pard\\qj Zwei}", Qt::AlignJustify},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        RtfReader().read(c.rtf, &document);
        EXPECT_EQ(document.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.alignment) << c.rtf;
    }
}

TEST(RtfReader, DecodesMacCodePages)
{
    const struct
    {
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset0 Helvetica;}}\\f0 M\\'8archen}", u"Märchen"_s},
        {"{\\rtf1\\mac\\ansicpg10000{\\fonttbl{\\f0\\fnil Geneva;}}\\f0 \\'a5 \\'d2Zitat\\'d3}", u"• “Zitat”"_s},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset77 Times;}}\\f0 Gr\\'9f\\'a7e}", u"Grüße"_s},
        {"{\\rtf1\\ansi\\ansicpg10001{\\fonttbl{\\f0\\fnil Osaka;}}\\f0 \\'82\\'a0\\'93\\'fa}", u"あ日"_s},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset78 Osaka;}}\\f0 \\'82\\'a0}", u"あ"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readRtf(c.rtf), c.text) << c.rtf.constData();
}

TEST(RtfReader, GroupsOfNewerWritersAreNeverText)
{
    const QByteArray groups[] = {
        "{\\*\\themedata 504b030414000600080000002100e9de0fbfff0000001c020000130000005b436f6e74656e745f54797065735d2e786d6cac91cb}",
        "{\\*\\generator Riched20 10.0.19041;}",
        "{\\generator Msftedit 5.41.21.2510;}",
        "{\\*\\colorschememapping 3c3f786d6c2076657273696f6e3d22312e30223f3e}",
        "{\\*\\latentstyles\\lsdstimax376\\lsdlockeddef0{\\lsdlockedexcept \\lsdqformat1 Normal;\\lsdqformat1 heading 1;}}",
        "{\\*\\datastore 01050000020000001800000057006f00720064002e0044006f00630075006d0065006e0074002e0038000000}",
        "{\\*\\xmlnstbl {\\xmlns1 http://schemas.microsoft.com/office/word/2003/wordml}}",
        "{\\*\\unbekannt Text eines Lesers, der mehr kennt}",
    };
    for (const QByteArray &group : groups)
        EXPECT_EQ(readRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + group + "\\pard Hallo\\par}"), u"Hallo"_s) << group.constData();
}

// A WMF in the text is drawn by libwmf at its size; its bytes stay in the
// group that is written back.
TEST(RtfReader, ShowsAWmfAsLibwmfDrawsIt)
{
    const QByteArray letter = readFile(dataPath(u"letter.rtf"_s));
    const qsizetype start = letter.indexOf("{\\pict");
    const QByteArray group = letter.mid(start, letter.indexOf('}', start) + 1 - start);
    QTextDocument document;
    ASSERT_TRUE(RtfReader().read("{\\rtf1\\ansi Logo " + group + "\\par}", &document));
    QTextImageFormat format;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat())
            format = it.fragment().charFormat().toImageFormat();
    }
    ASSERT_EQ(format.property(RtfKept::PictureProperty).toByteArray(), group);
    QImage shown;
    ASSERT_TRUE(shown.loadFromData(document.resource(QTextDocument::ImageResource, QUrl(format.name())).toByteArray()));
    const QByteArray hex = group.mid(group.indexOf('\n') + 1).chopped(1).replace('\n', "");
    const QImage drawn = MetafileImage(QByteArray::fromHex(hex), shown.size());
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), drawn.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(shown.size(), QSize(188, 281)) << "the goal size, 2822 x 4224 twips";
}

} // namespace
