#include "documentdump.h"

#include "formats/rtf/pagesetup.h"
#include "formats/rtf/rtfkept.h"
#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfwriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

using namespace Qt::StringLiterals;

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

QTextLength fixed(double pixels)
{
    return QTextLength(QTextLength::FixedLength, pixels);
}

void setBorder(QTextTableCellFormat &format, double width, QTextFrameFormat::BorderStyle style,
               const QColor &color)
{
    format.setBorder(width);
    format.setBorderStyle(style);
    format.setBorderBrush(color);
}

// Three columns under a header row: a cell over two columns, one over two
// rows, borders of every style, a background, a centred cell and a cell of
// two paragraphs in different formats. The cursor ends behind the table.
void appendTable(QTextCursor &cursor, const QTextCharFormat &text)
{
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setAlignment(Qt::AlignHCenter);
    format.setHeaderRowCount(1);
    format.setColumnWidthConstraints({fixed(120), fixed(80), fixed(100)});
    QTextTable *table = cursor.insertTable(3, 3, format);
    const char *texts[3][3] = {{"Kopf über zwei", "", "rechts"},
                               {"zwei Zeilen", "b1", "c1"},
                               {"", "b2", "c2"}};
    const QTextFrameFormat::BorderStyle styles[] = {
        QTextFrameFormat::BorderStyle_Solid, QTextFrameFormat::BorderStyle_Double,
        QTextFrameFormat::BorderStyle_Dotted, QTextFrameFormat::BorderStyle_Dashed};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            if (*texts[row][column])
                cell.firstCursorPosition().insertText(QString::fromUtf8(texts[row][column]), text);
            QTextTableCellFormat cellFormat;
            cellFormat.setLeftPadding(7.2);
            cellFormat.setRightPadding(7.2);
            cellFormat.setTopPadding(0);
            cellFormat.setBottomPadding(0);
            setBorder(cellFormat, row == 0 ? 2.0 : 1.0, styles[(row + column) % 4],
                      column == 2 ? QColor(0, 0, 200) : QColor(Qt::black));
            if (row == 0 && column == 2)
                cellFormat.setBackground(QColor(255, 255, 0));
            if (row == 1 && column == 0)
                cellFormat.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            cell.setFormat(cellFormat);
        }
    }
    QTextCharFormat bold = text;
    bold.setFontWeight(QFont::Bold);
    QTextCursor inCell = table->cellAt(1, 1).lastCursorPosition();
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    inCell.insertBlock(right, bold);
    inCell.insertText(QStringLiteral("fett"), bold);
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 0, 2, 1);
    cursor.setPosition(table->lastPosition() + 1);
}

PageSetup a4(int margin)
{
    PageSetup page;
    page.paperWidth = 11906;
    page.paperHeight = 16838;
    page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = margin;
    return page;
}

// One paragraph per paragraph format, one fragment per character format,
// every kind of list and picture, a table and an A4 page.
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

    appendTable(cursor, arial);
    first = true;   // the block behind the table takes the next paragraph
    PageSetup page = a4(1134);
    page.marginLeft = 1701;
    PageSetup::store(&document, page);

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
    EXPECT_EQ(dump.count(QStringLiteral("\nC ")), 7) << "nine cells less the two merged away";
    EXPECT_TRUE(dump.contains(QStringLiteral("C 1,0 span=2x1"))) << qPrintable(dump);
    EXPECT_TRUE(dump.contains(QStringLiteral("PAGE 11906x16838 margins=1701,1134,1134,1134")));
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

TEST(RtfRoundTrip, PagesComeBackWithTheirSizeAndMargins)
{
    PageSetup letter;
    PageSetup landscape = a4(567);
    std::swap(landscape.paperWidth, landscape.paperHeight);
    const struct { const char *name; const PageSetup *page; } cases[] = {
        {"A4", nullptr}, {"Letter", &letter}, {"A4 landscape", &landscape}, {"none", nullptr},
    };
    const PageSetup portrait = a4(1417);
    for (const auto &c : cases) {
        QTextDocument original;
        QTextCursor(&original).insertText(QStringLiteral("Seite"));
        const PageSetup *page = qstrcmp(c.name, "A4") == 0 ? &portrait : c.page;
        if (page)
            PageSetup::store(&original, *page);
        QTextDocument copy;
        ASSERT_TRUE(RtfReader().read(RtfWriter::write(original), &copy)) << c.name;
        PageSetup read;
        ASSERT_EQ(PageSetup::of(copy, &read), page != nullptr) << c.name;
        if (page) {
            EXPECT_EQ(read, *page) << c.name;
        }
    }
    EXPECT_EQ(portrait.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(letter.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(landscape.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(landscape.pageLayout().pageSize().id(), QPageSize::A4);
}

// The paragraph mark carries every format there is; none of it may reach a
// run, and each run says exactly its own.
TEST(RtfWriter, EveryRunStatesItsWholeFormat)
{
    QTextDocument document;
    QFont base(QStringLiteral("Arial"));
    base.setPointSizeF(10);
    document.setDefaultFont(base);
    QTextCharFormat mark = font("Times New Roman", 16);
    mark.setFontWeight(QFont::Bold);
    mark.setFontItalic(true);
    mark.setFontUnderline(true);
    mark.setFontStrikeOut(true);
    mark.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    mark.setForeground(QColor(255, 0, 0));
    mark.setBackground(QColor(255, 255, 0));
    QTextCursor cursor(&document);
    cursor.setBlockCharFormat(mark);
    const struct {
        const char *text;
        void (*apply)(QTextCharFormat &);
        const char *words;
    } runs[] = {
        {"normal", [](QTextCharFormat &) {}, "\\plain\\f0\\fs20 "},
        {"fett", [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); }, "\\plain\\f0\\fs20\\b "},
        {"kursiv", [](QTextCharFormat &f) { f.setFontItalic(true); }, "\\plain\\f0\\fs20\\i "},
        {"unter", [](QTextCharFormat &f) { f.setFontUnderline(true); }, "\\plain\\f0\\fs20\\ul "},
        {"durch", [](QTextCharFormat &f) { f.setFontStrikeOut(true); }, "\\plain\\f0\\fs20\\strike "},
        {"hoch", [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); },
         "\\plain\\f0\\fs20\\super "},
        {"tief", [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); },
         "\\plain\\f0\\fs20\\sub "},
        {"rot", [](QTextCharFormat &f) { f.setForeground(QColor(255, 0, 0)); }, "\\plain\\f0\\fs20\\cf1 "},
        {"gelb", [](QTextCharFormat &f) { f.setBackground(QColor(255, 255, 0)); },
         "\\plain\\f0\\fs20\\highlight2 "},
        {"gross", [](QTextCharFormat &f) { f.setFontFamilies({QStringLiteral("Times New Roman")}); f.setFontPointSize(16); },
         "\\plain\\f1\\fs32 "},
        {"wieder normal", [](QTextCharFormat &) {}, "\\plain\\f0\\fs20 "},
    };
    for (const auto &run : runs) {
        QTextCharFormat format = font("Arial", 10);
        run.apply(format);
        cursor.insertText(QString::fromLatin1(run.text) + u' ', format);
    }
    const QByteArray rtf = RtfWriter::write(document);
    for (const auto &run : runs) {
        const QByteArray group = '{' + QByteArray(run.words) + run.text + " }";
        EXPECT_TRUE(rtf.contains(group)) << run.text << " as " << group.constData() << " in\n"
                                         << rtf.constData();
    }
    QTextDocument copy;
    copy.setDefaultFont(base);
    ASSERT_TRUE(RtfReader().read(rtf, &copy));
    EXPECT_EQ(dumpDocument(copy).toStdString(), dumpDocument(document).toStdString());
}

QTextCharFormat randomFormat(QRandomGenerator &random)
{
    static const char *const families[] = {"Arial", "Times New Roman", "Courier New"};
    static const double sizes[] = {8, 10, 10.5, 12, 20};
    static const QColor colors[] = {QColor(), QColor(200, 0, 0), QColor(0, 0, 255), QColor(255, 255, 0)};
    QTextCharFormat format = font(families[random.bounded(3)], sizes[random.bounded(5)]);
    format.setFontWeight(random.bounded(2) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(random.bounded(2));
    format.setFontUnderline(random.bounded(2));
    format.setFontStrikeOut(random.bounded(4) == 0);
    const QTextCharFormat::VerticalAlignment vertical[] = {
        QTextCharFormat::AlignNormal, QTextCharFormat::AlignSuperScript, QTextCharFormat::AlignSubScript};
    format.setVerticalAlignment(vertical[random.bounded(3)]);
    if (const QColor &fg = colors[random.bounded(4)]; fg.isValid())
        format.setForeground(fg);
    if (const QColor &bg = colors[random.bounded(4)]; bg.isValid())
        format.setBackground(bg);
    return format;
}

QString randomText(QRandomGenerator &random)
{
    static const QString letters = QStringLiteral("abcXYZ äöüß€{}\\\t—Ωя");
    QString text;
    for (int i = random.bounded(1, 12); i > 0; --i)
        text += letters.at(random.bounded(int(letters.size())));
    return text;
}

TEST(RtfRoundTrip, RandomDocumentsKeepEveryRun)
{
    QRandomGenerator random(20261221);
    for (int round = 0; round < 60; ++round) {
        QTextDocument original;
        QFont base(QStringLiteral("Arial"));
        base.setPointSizeF(10);
        original.setDefaultFont(base);
        QTextCursor cursor(&original);
        const int paragraphs = random.bounded(1, 8);
        for (int p = 0; p < paragraphs; ++p) {
            QTextBlockFormat block;
            block.setAlignment(random.bounded(2) ? Qt::AlignLeft : Qt::AlignHCenter);
            if (p > 0)
                cursor.insertBlock(block, randomFormat(random));
            else
                cursor.setBlockCharFormat(randomFormat(random));
            for (int run = random.bounded(0, 6); run > 0; --run)
                cursor.insertText(randomText(random), randomFormat(random));
            if (random.bounded(5) == 0) {
                QTextTableFormat table;
                table.setBorderCollapse(true);
                table.setBorder(0);
                table.setCellSpacing(0);
                table.setCellPadding(0);
                table.setColumnWidthConstraints({fixed(90), fixed(60)});
                QTextTable *inserted = cursor.insertTable(random.bounded(1, 4), 2, table);
                for (int r = 0; r < inserted->rows(); ++r) {
                    for (int c = 0; c < 2; ++c) {
                        QTextTableCell cell = inserted->cellAt(r, c);
                        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                        cellFormat.setPadding(0);
                        cellFormat.setBorder(0);
                        cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_None);
                        cell.setFormat(cellFormat);
                        cell.firstCursorPosition().insertText(randomText(random), randomFormat(random));
                    }
                }
                cursor.setPosition(inserted->lastPosition() + 1);
                cursor.insertText(randomText(random), randomFormat(random));
            }
        }
        const QByteArray rtf = RtfWriter::write(original);
        QTextDocument copy;
        copy.setDefaultFont(base);
        ASSERT_TRUE(RtfReader().read(rtf, &copy)) << round;
        ASSERT_EQ(dumpDocument(copy).toStdString(), dumpDocument(original).toStdString())
            << "round " << round << "\n" << rtf.constData();
        EXPECT_EQ(RtfWriter::write(copy), rtf) << round;
    }
}

TEST(RtfWriter, ListsOfOneKindShareTheirDefinition)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const QTextListFormat::Style styles[] = {QTextListFormat::ListDisc, QTextListFormat::ListDecimal,
                                             QTextListFormat::ListLowerAlpha};
    constexpr int Lists = 3000;
    for (int i = 0; i < Lists; ++i) {
        if (i > 0)
            cursor.insertBlock();
        QTextListFormat format;
        format.setStyle(styles[i % 3]);
        format.setNumberSuffix(QStringLiteral("."));
        cursor.createList(format);
        cursor.insertText(QStringLiteral("Punkt"));
    }
    const QByteArray rtf = RtfWriter::write(document);
    EXPECT_EQ(rtf.count("{\\list\\listtemplateid"), 3);
    EXPECT_LT(rtf.size(), Lists * 150) << "bytes per one-item list: " << rtf.size() / Lists;

    QTextDocument copy;
    ASSERT_TRUE(RtfReader().read(rtf, &copy));
    QSet<QTextList *> lists;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        ASSERT_NE(block.textList(), nullptr);
        lists.insert(block.textList());
        if (block.textList()->format().style() == QTextListFormat::ListDecimal) {
            EXPECT_EQ(block.textList()->itemText(block), QStringLiteral("1."));
        }
    }
    EXPECT_EQ(lists.size(), Lists) << "each list keeps its own numbering";
}

TEST(RtfRoundTrip, LinkAddressesKeepQuotesAndBackslashes)
{
    const QString addresses[] = {
        QStringLiteral("https://example.org/?q=\"a b\""),
        QStringLiteral("file:///C:\\Daten\\Brief \"1\".rtf"),
        QStringLiteral("mailto:x@example.org"),
    };
    for (const QString &address : addresses) {
        QTextDocument document;
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(address);
        QTextCursor(&document).insertText(QStringLiteral("Verweis"), link);
        QTextDocument copy;
        ASSERT_TRUE(RtfReader().read(RtfWriter::write(document), &copy));
        EXPECT_EQ(copy.begin().begin().fragment().charFormat().anchorHref(), address);
    }
}

// LibreOffice reads what we write: the table with its merged cells and
// borders, and the A4 page with its margins. Skipped without LibreOffice.
TEST(RtfWriter, LibreOfficeReadsTablesAndThePage)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Vorher"));
    appendTable(cursor, font("Arial", 10));
    cursor.insertText(QStringLiteral("Nachher"));
    PageSetup page = a4(1134);
    page.marginLeft = 1701;
    PageSetup::store(&document, page);
    QFile rtf(dir.filePath(QStringLiteral("brief.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write(RtfWriter::write(document));
    rtf.close();

    QProcess process;
    process.start(soffice, {QStringLiteral("-env:UserInstallation=")
                                + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("html"), QStringLiteral("--outdir"), dir.path(), rtf.fileName()});
    ASSERT_TRUE(process.waitForFinished(180000)) << "LibreOffice did not finish";
    QFile file(dir.filePath(QStringLiteral("brief.html")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << process.readAllStandardError().constData();
    // LibreOffice wraps its HTML lines anywhere.
    const QString html = QString::fromUtf8(file.readAll()).simplified();
    EXPECT_TRUE(html.contains(QStringLiteral("size: 8.27in 11.69in"))) << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("margin-left: 1.18in")));
    EXPECT_TRUE(html.contains(QStringLiteral("margin-right: 0.79in")));
    EXPECT_EQ(html.count(QStringLiteral("<table")), 1);
    EXPECT_EQ(html.count(QStringLiteral("<tr")), 3);
    EXPECT_TRUE(html.contains(QStringLiteral("colspan=\"2\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("rowspan=\"2\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("border: 1.50pt solid #000000")));
    EXPECT_TRUE(html.contains(QStringLiteral("double")));
    EXPECT_TRUE(html.contains(QStringLiteral("background: #ffff00")));
    for (const char *text : {"Kopf über zwei", "zwei Zeilen", "rechts", "<b>fett</b>", "c2", "Vorher", "Nachher"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(text))) << text;
}

QByteArray fixture(const char *name)
{
    QFile file(QDir(qEnvironmentVariable("VELMORA_TEST_DATA")).filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The group of data that starts with start, to its closing brace.
QByteArray groupAt(const QByteArray &data, const char *start)
{
    const qsizetype from = data.indexOf(start);
    if (from < 0)
        return QByteArray();
    int depth = 0;
    for (qsizetype i = from; i < data.size(); ++i) {
        if (data.at(i) == '\\') {
            ++i;
        } else if (data.at(i) == '{') {
            ++depth;
        } else if (data.at(i) == '}' && --depth == 0) {
            return data.mid(from, i + 1 - from);
        }
    }
    return QByteArray();
}

// What the editor does not show goes out as it came in: a letter's header
// with its WMF logo, the footer with page numbers, a footnote and hidden
// text, through an edit of the body.
TEST(RtfWriter, KeepsHeadersFootersFootnotesAndMetafilesThroughAnEdit)
{
    const QByteArray letter = fixture("letter.rtf");
    ASSERT_FALSE(letter.isEmpty());
    const QByteArray header = groupAt(letter, "{\\header");
    const QByteArray footer = groupAt(letter, "{\\footer");
    const QByteArray footnote = groupAt(letter, "{\\footnote");
    ASSERT_TRUE(header.contains("\\wmetafile8"));
    QTextDocument document;
    ASSERT_TRUE(RtfReader().read(letter, &document));
    EXPECT_EQ(RtfKept::summary(document), u"Kopf- und Fußzeilen, 1 Fußnote"_s);
    EXPECT_EQ(document.toPlainText().count(QChar::ObjectReplacementCharacter), 2) << "the footnote and its mark";

    QTextCursor cursor(&document);
    cursor.insertText(u"Zürich, 3. Januar 2027"_s);
    cursor.insertBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u" und Grüße"_s);
    const QByteArray written = RtfWriter::write(document);
    for (const QByteArray &group : {header, footer, footnote})
        EXPECT_EQ(written.count(group), 1) << group.left(40).constData();
    // Headers and footers before the body, the footnote after its word.
    const qsizetype body = written.indexOf("Z\\'fcrich");
    EXPECT_LT(written.indexOf(header), body);
    EXPECT_LT(written.indexOf(footer), body);
    EXPECT_LT(written.indexOf("Anfrage"), written.indexOf("\\chftn"));
    EXPECT_LT(written.indexOf("\\chftn"), written.indexOf(footnote));
    EXPECT_LT(written.indexOf(footnote), written.indexOf(" und senden"));

    // Read and written again, nothing changes any more.
    QTextDocument again;
    ASSERT_TRUE(RtfReader().read(written, &again));
    EXPECT_EQ(dumpDocument(again), dumpDocument(document));
    EXPECT_EQ(RtfWriter::write(again), written);

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    QFile rtf(dir.filePath(QStringLiteral("brief.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write(written);
    rtf.close();
    QProcess process;
    process.start(soffice, {QStringLiteral("-env:UserInstallation=")
                                + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("odt"),
                            QStringLiteral("--outdir"), dir.path(), rtf.fileName()});
    ASSERT_TRUE(process.waitForFinished(180000)) << "LibreOffice did not finish";
    // The parts of the document LibreOffice made, read by Python's zipfile.
    QProcess parts;
    parts.start(QStringLiteral("/usr/bin/python3"),
                {QDir(qEnvironmentVariable("VELMORA_TEST_DATA")).filePath(QStringLiteral("odtparts.py")),
                 dir.filePath(QStringLiteral("brief.odt"))});
    ASSERT_TRUE(parts.waitForFinished(60000));
    const QString odt = QString::fromUtf8(parts.readAllStandardOutput());
    ASSERT_FALSE(odt.isEmpty()) << parts.readAllStandardError().constData();
    const QString styles = odt.section(u"\n--content--\n"_s, 0, 0);
    const QString content = odt.section(u"\n--content--\n"_s, 1);
    EXPECT_TRUE(styles.contains(u"<style:header>"_s)) << qPrintable(styles.left(2000));
    EXPECT_TRUE(styles.contains(u"Brakkow AG"_s));
    EXPECT_TRUE(styles.contains(u"<draw:image"_s)) << "the logo";
    EXPECT_TRUE(styles.contains(u"<style:footer>"_s));
    EXPECT_TRUE(styles.contains(u"<text:page-number"_s));
    EXPECT_TRUE(content.contains(u"<text:note "_s)) << qPrintable(content.left(2000));
    EXPECT_TRUE(content.contains(u"Vom 3. Januar."_s));
    EXPECT_TRUE(content.contains(u"Zürich, 3. Januar 2027"_s));
}

// Another program's footnote, as Word writes it, and hidden text.
TEST(RtfWriter, KeepsAWordFootnoteAndHiddenText)
{
    const QByteArray sample = fixture("rtfjs-sample.rtf");
    QTextDocument document;
    ASSERT_TRUE(RtfReader().read(sample, &document));
    EXPECT_EQ(RtfKept::summary(document), u"1 Fußnote, verborgenen Text"_s);
    const QByteArray written = RtfWriter::write(document);
    EXPECT_TRUE(written.contains(groupAt(sample, "{\\footnote")));
    QTextDocument copy;
    ASSERT_TRUE(RtfReader().read(written, &copy));
    EXPECT_EQ(copy.toPlainText(), document.toPlainText());

    QTextDocument hidden;
    ASSERT_TRUE(RtfReader().read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}} Sichtbar{\\v  verborgen \\'e4}\\par}", &hidden));
    EXPECT_EQ(RtfKept::summary(hidden), u"verborgenen Text"_s);
    const QByteArray out = RtfWriter::write(hidden);
    EXPECT_TRUE(out.contains("\\v  verborgen \\'e4}")) << out.constData();
    QTextDocument back;
    ASSERT_TRUE(RtfReader().read(out, &back));
    EXPECT_EQ(dumpDocument(back), dumpDocument(hidden));
}

// A document without a font table goes out with a family other programs
// find, not Qt's "Sans Serif".
TEST(RtfWriter, WritesAFontOtherProgramsFind)
{
    QTextDocument document;
    ASSERT_TRUE(RtfReader().read("{\\rtf1\\ansi Ohne Schrifttabelle\\par}", &document));
    const QByteArray written = RtfWriter::write(document);
    const QByteArray fonts = groupAt(written, "{\\fonttbl");
    EXPECT_FALSE(fonts.contains("Sans Serif")) << fonts.constData();
    EXPECT_FALSE(fonts.contains("\\fcharset0 Sans;")) << fonts.constData();
    const QString resolved = QFontInfo(document.defaultFont()).family();
    EXPECT_TRUE(fonts.contains((u' ' + resolved + u';').toLatin1()) || fonts.contains(" Arial;")) << fonts.constData();
}

} // namespace
