#include "documentdump.h"

#include "editors/rtf/rtfreader.h"
#include "editors/rtf/rtfwriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace {

QTextCharFormat font(const char *family, double points)
{
    QTextCharFormat format;
    format.setFontFamilies({QString::fromLatin1(family)});
    format.setFontPointSize(points);
    return format;
}

QByteArray encoded(const QImage &image, const char *kind)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, kind);
    return bytes;
}

QImage sample(QColor color)
{
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(color);
    image.setPixel(2, 1, qRgb(10, 20, 30));
    return image;
}

// One paragraph per paragraph format, one fragment per character format,
// every kind of list and picture.
void buildEverything(QTextDocument &document)
{
    QFont base(QStringLiteral("Arial"));
    base.setPointSizeF(10);
    document.setDefaultFont(base);
    QTextCursor cursor(&document);
    const QTextCharFormat arial = font("Arial", 10);
    bool first = true;
    auto paragraph = [&](const QTextBlockFormat &format, const QTextCharFormat &mark) {
        if (first)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        cursor.setBlockCharFormat(mark);
        first = false;
    };

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(8);
    centred.setBottomMargin(16);
    paragraph(centred, font("Times New Roman", 16));
    cursor.insertText(QStringLiteral("Überschrift"), font("Times New Roman", 16));

    QTextBlockFormat indented;
    indented.setLeftMargin(48);
    indented.setRightMargin(24);
    indented.setTextIndent(-24);
    indented.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    paragraph(indented, arial);
    const struct { void (*apply)(QTextCharFormat &); const char *text; } styles[] = {
        {[](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); }, "fett "},
        {[](QTextCharFormat &f) { f.setFontItalic(true); }, "kursiv "},
        {[](QTextCharFormat &f) { f.setFontUnderline(true); }, "unterstrichen "},
        {[](QTextCharFormat &f) { f.setFontStrikeOut(true); }, "durch "},
        {[](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }, "hoch "},
        {[](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }, "tief "},
        {[](QTextCharFormat &f) { f.setForeground(QColor(200, 0, 0)); }, "rot "},
        {[](QTextCharFormat &f) { f.setBackground(QColor(255, 255, 0)); }, "gelb "},
        {[](QTextCharFormat &f) { f.setFontPointSize(13.5); f.setFontFamilies({QStringLiteral("Courier New")}); }, "Courier "},
        {[](QTextCharFormat &f) {
             f.setFontWeight(QFont::Bold); f.setFontItalic(true); f.setFontUnderline(true);
             f.setForeground(QColor(0, 0, 255)); f.setBackground(QColor(0, 255, 0));
         }, "alles "},
        {[](QTextCharFormat &f) { f.setAnchor(true); f.setAnchorHref(QStringLiteral("https://example.org/?a=1&b={2}")); }, "Verweis"},
    };
    for (const auto &style : styles) {
        QTextCharFormat format = arial;
        style.apply(format);
        cursor.insertText(QString::fromUtf8(style.text), format);
    }

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setLineHeight(20, QTextBlockFormat::MinimumHeight);
    paragraph(right, arial);
    cursor.insertText(QStringLiteral("Zeichen: äöüß € „“ – Привет 😀 \\ { } a\tb\u2028c\u00A0d\u00ADe\u2011f"), arial);

    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    justified.setLineHeight(18, QTextBlockFormat::FixedHeight);
    justified.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab),
                               QTextOption::Tab(192, QTextOption::RightTab),
                               QTextOption::Tab(288, QTextOption::CenterTab)});
    paragraph(justified, arial);
    cursor.insertText(QStringLiteral("links\trechts\tmitte"), arial);

    QTextBlockFormat broken;
    broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    paragraph(broken, arial);
    cursor.insertText(QStringLiteral("neue Seite"), arial);

    paragraph(QTextBlockFormat(), font("Arial", 20)); // empty, its mark keeps the size

    const struct { QTextListFormat::Style style; int indent; const char *prefix; const char *suffix; } lists[] = {
        {QTextListFormat::ListDisc, 1, "", "."},
        {QTextListFormat::ListCircle, 2, "", "."},
        {QTextListFormat::ListSquare, 3, "", "."},
        {QTextListFormat::ListDecimal, 1, "", "."},
        {QTextListFormat::ListLowerAlpha, 2, "(", ")"},
        {QTextListFormat::ListUpperRoman, 1, "", ":"},
        {QTextListFormat::ListUpperAlpha, 1, "", "."},
        {QTextListFormat::ListLowerRoman, 1, "", "."},
    };
    for (const auto &l : lists) {
        QTextListFormat format;
        format.setStyle(l.style);
        format.setIndent(l.indent);
        format.setNumberPrefix(QString::fromLatin1(l.prefix));
        format.setNumberSuffix(QString::fromLatin1(l.suffix));
        paragraph(QTextBlockFormat(), arial);
        QTextList *list = cursor.createList(format);
        cursor.insertText(QStringLiteral("eins"), arial);
        paragraph(QTextBlockFormat(), arial);
        list->add(cursor.block());
        cursor.insertText(QStringLiteral("zwei"), arial);
    }

    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("a.png")),
                         encoded(sample(Qt::red), "PNG"));
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("b.jpg")),
                         encoded(sample(Qt::green), "JPG"));
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("c")),
                         sample(Qt::blue));
    paragraph(QTextBlockFormat(), arial);
    cursor.insertText(QStringLiteral("Bilder "), arial);
    const struct { const char *name; double width, height; } pictures[] = {
        {"a.png", 50, 40}, {"b.jpg", 5, 4}, {"c", 10, 8},
    };
    for (const auto &p : pictures) {
        QTextImageFormat image;
        image.setName(QString::fromLatin1(p.name));
        image.setWidth(p.width);
        image.setHeight(p.height);
        cursor.insertImage(image);
    }
    cursor.insertText(QStringLiteral(" Ende"), arial);
}

TEST(RtfRoundTrip, EverySupportedFormatComesBackUnchanged)
{
    QTextDocument original;
    buildEverything(original);
    const QByteArray rtf = RtfWriter::write(original);

    QTextDocument copy;
    copy.setDefaultFont(original.defaultFont());
    ASSERT_TRUE(RtfReader().read(rtf, &copy)) << rtf.constData();
    const QString dump = dumpDocument(original);
    EXPECT_EQ(dumpDocument(copy).toStdString(), dump.toStdString());
    EXPECT_EQ(dump.count(QStringLiteral("image ")), 3);
    EXPECT_FALSE(dump.contains(QStringLiteral("missing")));
    if (qEnvironmentVariableIntValue("VELMORA_SHOW_DUMP"))
        qInfo("%s\n%s", qPrintable(dump), rtf.constData());

    // Writing what was read gives the same file: nothing drifts.
    EXPECT_EQ(RtfWriter::write(copy), rtf);
}

TEST(RtfRoundTrip, OutputIsSevenBitRtf)
{
    QTextDocument document;
    buildEverything(document);
    const QByteArray rtf = RtfWriter::write(document);
    ASSERT_TRUE(RtfReader::isRtf(rtf));
    for (const char c : rtf)
        ASSERT_LT(uchar(c), 0x80);
    EXPECT_TRUE(rtf.contains("\\'e4")) << "ä goes out in the 1252 code page";
    EXPECT_TRUE(rtf.contains("\\u1055?")) << "Cyrillic goes out as \\u with a fallback";
    EXPECT_TRUE(rtf.contains("{\\listtext "));
}

TEST(RtfRoundTrip, EmptyDocumentStaysOneEmptyParagraph)
{
    QTextDocument empty;
    QTextDocument copy;
    ASSERT_TRUE(RtfReader().read(RtfWriter::write(empty), &copy));
    EXPECT_EQ(copy.blockCount(), 1);
    EXPECT_TRUE(copy.toPlainText().isEmpty());
}

} // namespace
