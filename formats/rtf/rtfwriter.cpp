#include "formats/rtf/rtfwriter.h"

#include "formats/rtf/pagesetup.h"
#include "formats/rtf/rtfcodepage.h"
#include "formats/rtf/rtfkept.h"
#include "formats/rtf/rtfunits.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int ListLevels = 9;
constexpr int HexPerLine = 128;

// A family other programs find. Qt's generic names ("Sans Serif", the
// default font of a document without a font table) are known to no other
// program: they go as the family the system gives them here, or else as
// the Windows family of their kind.
QString resolvedFamily(const QString &family)
{
    static const struct
    {
        const char *generic;
        const char *windows;
    } generics[] = {{"Sans Serif", "Arial"}, {"Sans", "Arial"}, {"sans-serif", "Arial"},
                    {"Serif", "Times New Roman"}, {"Monospace", "Courier New"}};
    for (const auto &generic : generics) {
        if (family.compare(QLatin1String(generic.generic), Qt::CaseInsensitive) != 0)
            continue;
        const QString resolved = QFontInfo(QFont(family)).family();
        const bool known = !resolved.isEmpty() && std::none_of(std::begin(generics), std::end(generics), [&](const auto &g) {
            return resolved.compare(QLatin1String(g.generic), Qt::CaseInsensitive) == 0;
        });
        return known ? resolved : QString::fromLatin1(generic.windows);
    }
    return family;
}

QString familyOf(const QTextCharFormat &format, const QTextDocument &document)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return resolvedFamily(families.first());
    return resolvedFamily(document.defaultFont().family());
}

int halfPointsOf(const QTextCharFormat &format, const QTextDocument &document)
{
    double points = format.fontPointSize();
    if (points <= 0)
        points = document.defaultFont().pointSizeF();
    if (points <= 0 && document.defaultFont().pixelSize() > 0)
        points = document.defaultFont().pixelSize() * 0.75;
    if (points <= 0)
        points = 12;
    return qBound(2, qRound(points * 2), 3276);
}

QColor colorOf(const QBrush &brush)
{
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

int nfcOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    default: return 23;
    }
}

QChar bulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle: return u'o';
    case QTextListFormat::ListSquare: return QChar(0x25A0);
    default: return QChar(0x2022);
    }
}

// A quoted field argument escapes quotes and backslashes with a backslash.
QString fieldArgument(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'"', QStringLiteral("\\\""));
    return text;
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

class Writer
{
public:
    explicit Writer(const QTextDocument &document) : m_document(document) {}
    QByteArray run();

private:
    void collect();
    void collectTables(const QTextFrame *frame);
    int fontIndex(const QTextCharFormat &format);
    int colorIndex(const QColor &color);
    void writeHeader();
    void writeListTables();
    void writePage();
    void writeFrame(const QTextFrame *frame);
    void writeTable(const QTextTable *table);
    void writeCellDefinition(const QTextTableCell &cell, int row, int column);
    void writeBlock(const QTextBlock &block, const char *end = "\\par");
    void writeParagraphFormat(const QTextBlock &block);
    void writeCharFormat(const QTextCharFormat &format);
    void writeFragment(const QTextFragment &fragment);
    void writeImage(const QTextImageFormat &format);
    void writeKept(const QTextCharFormat &format);
    void writeText(QStringView text);

    const QTextDocument &m_document;
    QByteArray m_out;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colors;
    // Lists of one kind share a definition; each list has its own override
    // (\ls), so that it keeps its own numbering.
    QList<QTextListFormat> m_definitions;
    QHash<QString, int> m_definitionIndex;
    QList<int> m_listDefinitions;           // by \ls - 1
    QHash<const QTextList *, int> m_listNumbers;
    int m_tableDepth = 0;
};

// What a list definition depends on: lists that agree here share one.
QString listKind(const QTextListFormat &format)
{
    return QString::number(format.style()) + u'\x1f' + format.numberPrefix() + u'\x1f'
           + format.numberSuffix();
}

QByteArray Writer::run()
{
    collect();
    writeHeader();
    writeFrame(m_document.rootFrame());
    m_out.append("}\r\n");
    return m_out;
}

void Writer::collect()
{
    fontIndex(QTextCharFormat());
    collectTables(m_document.rootFrame());
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextCharFormat blockChars = block.charFormat();
        fontIndex(blockChars);
        colorIndex(colorOf(blockChars.foreground()));
        colorIndex(colorOf(blockChars.background()));
        if (const QTextList *list = block.textList(); list && !m_listNumbers.contains(list)) {
            const QTextListFormat format = list->format();
            const QString kind = listKind(format);
            auto definition = m_definitionIndex.constFind(kind);
            if (definition == m_definitionIndex.constEnd()) {
                m_definitions.append(format);
                definition = m_definitionIndex.insert(kind, int(m_definitions.size() - 1));
            }
            m_listDefinitions.append(definition.value());
            m_listNumbers.insert(list, int(m_listDefinitions.size()));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            fontIndex(format);
            colorIndex(colorOf(format.foreground()));
            colorIndex(colorOf(format.background()));
        }
    }
}

// Colours of cell borders and backgrounds.
void Writer::collectTables(const QTextFrame *frame)
{
    const QList<QTextFrame *> children = frame->childFrames();
    for (const QTextFrame *child : children) {
        if (const auto *table = qobject_cast<const QTextTable *>(child)) {
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCellFormat format =
                        table->cellAt(row, column).format().toTableCellFormat();
                    for (const QBrush &brush : {format.topBorderBrush(), format.leftBorderBrush(),
                                                format.bottomBorderBrush(), format.rightBorderBrush(),
                                                format.background()})
                        colorIndex(colorOf(brush));
                }
            }
        }
        collectTables(child);
    }
}

int Writer::fontIndex(const QTextCharFormat &format)
{
    const QString family = familyOf(format, m_document);
    const auto found = m_fontIndex.constFind(family);
    if (found != m_fontIndex.constEnd())
        return found.value();
    m_fonts.append(family);
    m_fontIndex.insert(family, int(m_fonts.size() - 1));
    return int(m_fonts.size() - 1);
}

// Index 0 of the colour table is "auto"; 0 is also the answer for no colour.
int Writer::colorIndex(const QColor &color)
{
    if (!color.isValid())
        return 0;
    const QColor rgb = color.toRgb();
    for (qsizetype i = 0; i < m_colors.size(); ++i) {
        if (m_colors.at(i).rgb() == rgb.rgb())
            return int(i + 1);
    }
    m_colors.append(rgb);
    return int(m_colors.size());
}

void Writer::writeHeader()
{
    m_out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl");
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        m_out.append("{\\f" + number(int(i)) + "\\fnil\\fcharset0 ");
        writeText(m_fonts.at(i));
        m_out.append(";}");
    }
    m_out.append("}\r\n{\\colortbl;");
    for (const QColor &color : std::as_const(m_colors)) {
        m_out.append("\\red" + number(color.red()) + "\\green" + number(color.green())
                     + "\\blue" + number(color.blue()) + ';');
    }
    m_out.append("}\r\n");
    writeListTables();
    writePage();
    // Headers and footers belong to the section, before its first paragraph.
    const QByteArray pageGroups = RtfKept::pageGroups(m_document);
    if (!pageGroups.isEmpty())
        m_out.append(pageGroups + "\r\n");
}

void Writer::writeListTables()
{
    if (m_definitions.isEmpty())
        return;
    m_out.append("{\\*\\listtable");
    for (qsizetype i = 0; i < m_definitions.size(); ++i) {
        const QTextListFormat &format = m_definitions.at(i);
        const QTextListFormat::Style style = format.style();
        const int nfc = nfcOf(style);
        const int id = int(i + 1);
        m_out.append("\r\n{\\list\\listtemplateid" + number(id));
        for (int level = 0; level < ListLevels; ++level) {
            m_out.append("{\\listlevel\\levelnfc" + number(nfc) + "\\levelnfcn" + number(nfc)
                         + "\\leveljc0\\levelstartat1{\\leveltext");
            if (nfc == 23) {
                m_out.append("\\'01");
                writeText(QString(bulletOf(style)));
                m_out.append(";}{\\levelnumbers;}");
            } else {
                const QString prefix = format.numberPrefix();
                const QString suffix = format.numberSuffix();
                const int length = int(qMin<qsizetype>(prefix.size() + suffix.size() + 1, 255));
                m_out.append("\\'" + QByteArray::number(length, 16).rightJustified(2, '0'));
                writeText(prefix);
                m_out.append("\\'0" + number(level));
                writeText(suffix);
                m_out.append(";}{\\levelnumbers\\'"
                             + QByteArray::number(int(prefix.size() + 1), 16).rightJustified(2, '0')
                             + ";}");
            }
            m_out.append("\\fi-360\\li" + number(720 * (level + 1)) + '}');
        }
        m_out.append("\\listid" + number(id) + '}');
    }
    m_out.append("}\r\n{\\*\\listoverridetable");
    for (qsizetype i = 0; i < m_listDefinitions.size(); ++i) {
        m_out.append("{\\listoverride\\listid" + number(m_listDefinitions.at(i) + 1)
                     + "\\listoverridecount0\\ls" + number(int(i + 1)) + "}\r\n");
    }
    m_out.append("}\r\n");
}

void Writer::writePage()
{
    PageSetup page;
    if (!PageSetup::of(m_document, &page))
        return;
    m_out.append("\\paperw" + number(page.paperWidth) + "\\paperh" + number(page.paperHeight)
                 + "\\margl" + number(page.marginLeft) + "\\margr" + number(page.marginRight)
                 + "\\margt" + number(page.marginTop) + "\\margb" + number(page.marginBottom)
                 + "\r\n");
}

void Writer::writeFrame(const QTextFrame *frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        const QTextFrame *child = it.currentFrame();
        const auto *table = qobject_cast<const QTextTable *>(child);
        // Tables in a table cell go out as the cell's paragraphs.
        if (table && m_tableDepth == 0)
            writeTable(table);
        else if (child)
            writeFrame(child);
        else
            writeBlock(it.currentBlock());
    }
}

// Widths in twips: fixed widths as they stand, percentages of the text
// width, and what is left shared among the columns without a width.
QList<int> columnWidths(const QTextTableFormat &format, int columns, int textWidth)
{
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    QList<int> widths(columns, 0);
    int used = 0, open = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = c < constraints.size() ? constraints.at(c) : QTextLength();
        if (length.type() == QTextLength::FixedLength)
            widths[c] = RtfUnits::twipsFromPixels(length.rawValue());
        else if (length.type() == QTextLength::PercentageLength)
            widths[c] = qRound(textWidth * length.rawValue() / 100.0);
        else
            ++open;
        used += widths[c];
    }
    for (int c = 0; c < columns; ++c) {
        if (widths[c] <= 0)
            widths[c] = qMax(RtfUnits::MinColumnTwips, open > 0 ? (textWidth - used) / open : 0);
    }
    return widths;
}

void Writer::writeTable(const QTextTable *table)
{
    const QTextTableFormat format = table->format();
    PageSetup page;
    const int textWidth = PageSetup::of(m_document, &page)
                              ? page.paperWidth - page.marginLeft - page.marginRight
                              : PageSetup::A4TextWidth;
    const QList<int> widths = columnWidths(format, table->columns(), textWidth);
    const int left = RtfUnits::twipsFromPixels(format.leftMargin());
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    ++m_tableDepth;
    for (int row = 0; row < table->rows(); ++row) {
        const QTextTableCellFormat first = table->cellAt(row, 0).format().toTableCellFormat();
        const double gap = first.hasProperty(QTextFormat::TableCellLeftPadding)
                               ? first.leftPadding() : format.cellPadding();
        m_out.append("\\trowd\\trgaph" + number(RtfUnits::twipsFromPixels(gap)) + "\\trleft"
                     + number(left));
        if (alignment & Qt::AlignHCenter)
            m_out.append("\\trqc");
        else if (alignment & Qt::AlignRight)
            m_out.append("\\trqr");
        if (row < format.headerRowCount())
            m_out.append("\\trhdr");
        int right = left;
        for (int column = 0; column < table->columns(); ++column) {
            writeCellDefinition(table->cellAt(row, column), row, column);
            right += widths.at(column);
            m_out.append("\\cellx" + number(right));
        }
        m_out.append("\r\n");
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column) {
                m_out.append("\\pard\\intbl\\plain\\cell\r\n");
                continue;
            }
            const QTextBlock last = cell.lastCursorPosition().block();
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (const QTextFrame *child = it.currentFrame())
                    writeFrame(child);
                else
                    writeBlock(it.currentBlock(), it.currentBlock() == last ? "\\cell" : "\\par");
            }
        }
        m_out.append("\\row\r\n");
    }
    --m_tableDepth;
}

void Writer::writeCellDefinition(const QTextTableCell &cell, int row, int column)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    if (cell.row() != row)
        m_out.append("\\clvmrg");
    else if (cell.rowSpan() > 1)
        m_out.append("\\clvmgf");
    if (cell.column() != column)
        m_out.append("\\clmrg");
    else if (cell.columnSpan() > 1)
        m_out.append("\\clmgf");
    if (format.verticalAlignment() == QTextCharFormat::AlignMiddle)
        m_out.append("\\clvertalc");
    else if (format.verticalAlignment() == QTextCharFormat::AlignBottom)
        m_out.append("\\clvertalb");
    const struct { const char *word; double width; QTextFrameFormat::BorderStyle style; QBrush brush; } sides[] = {
        {"\\clbrdrt", format.topBorder(), format.topBorderStyle(), format.topBorderBrush()},
        {"\\clbrdrl", format.leftBorder(), format.leftBorderStyle(), format.leftBorderBrush()},
        {"\\clbrdrb", format.bottomBorder(), format.bottomBorderStyle(), format.bottomBorderBrush()},
        {"\\clbrdrr", format.rightBorder(), format.rightBorderStyle(), format.rightBorderBrush()},
    };
    for (const auto &side : sides) {
        if (side.style == QTextFrameFormat::BorderStyle_None || side.width <= 0)
            continue;
        m_out.append(side.word);
        switch (side.style) {
        case QTextFrameFormat::BorderStyle_Double: m_out.append("\\brdrdb"); break;
        case QTextFrameFormat::BorderStyle_Dotted: m_out.append("\\brdrdot"); break;
        case QTextFrameFormat::BorderStyle_Dashed: m_out.append("\\brdrdash"); break;
        default: m_out.append("\\brdrs"); break;
        }
        m_out.append("\\brdrw" + number(RtfUnits::twipsFromPixels(side.width)));
        if (const int color = colorIndex(colorOf(side.brush)))
            m_out.append("\\brdrcf" + number(color));
    }
    if (const int background = colorIndex(colorOf(format.background())))
        m_out.append("\\clcbpat" + number(background));
}

void Writer::writeBlock(const QTextBlock &block, const char *end)
{
    m_out.append("\\pard");
    if (m_tableDepth > 0)
        m_out.append("\\intbl");
    writeCharFormat(block.charFormat());
    writeParagraphFormat(block);
    m_out.append(' ');
    if (QTextList *list = block.textList()) {
        m_out.append("{\\listtext ");
        const QTextListFormat::Style style = list->format().style();
        writeText(nfcOf(style) == 23 ? QString(bulletOf(style)) : list->itemText(block));
        m_out.append("\\tab}");
    }
    for (auto it = block.begin(); !it.atEnd(); ++it)
        writeFragment(it.fragment());
    m_out.append(end);
    m_out.append("\r\n");
}

void Writer::writeParagraphFormat(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        m_out.append("\\qc");
    else if (alignment & Qt::AlignRight)
        m_out.append("\\qr");
    else if (alignment & Qt::AlignJustify)
        m_out.append("\\qj");
    else
        m_out.append("\\ql");

    // List items: RTF's left indent holds the list's own indent, and the
    // marker hangs in a first-line indent (the reader undoes both).
    const QTextList *list = block.textList();
    const double listIndent =
        list ? list->format().indent() * m_document.indentWidth() : 0.0;
    const double hanging = list && format.textIndent() == 0 ? -24.0 : format.textIndent();
    const struct { const char *word; double pixels; } lengths[] = {
        {"\\fi", hanging},
        {"\\li", format.leftMargin() + listIndent},
        {"\\ri", format.rightMargin()},
        {"\\sb", format.topMargin()},
        {"\\sa", format.bottomMargin()},
    };
    for (const auto &length : lengths) {
        const int twips = RtfUnits::twipsFromPixels(length.pixels);
        if (twips != 0)
            m_out.append(length.word + number(twips));
    }

    const double height = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (qRound(height) != 100)
            m_out.append("\\sl" + number(qRound(height * 240 / 100)) + "\\slmult1");
        break;
    case QTextBlockFormat::MinimumHeight:
        m_out.append("\\sl" + number(RtfUnits::twipsFromPixels(height)) + "\\slmult0");
        break;
    case QTextBlockFormat::FixedHeight:
        m_out.append("\\sl-" + number(RtfUnits::twipsFromPixels(height)) + "\\slmult0");
        break;
    default:
        break;
    }

    const QList<QTextOption::Tab> tabs = format.tabPositions();
    for (const QTextOption::Tab &tab : tabs) {
        if (tab.type == QTextOption::RightTab || tab.type == QTextOption::DelimiterTab)
            m_out.append("\\tqr");
        else if (tab.type == QTextOption::CenterTab)
            m_out.append("\\tqc");
        m_out.append("\\tx" + number(RtfUnits::twipsFromPixels(tab.position)));
    }

    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        m_out.append("\\pagebb");

    if (QTextList *list = block.textList()) {
        const int index = m_listNumbers.value(list);
        const int level = qBound(0, list->format().indent() - 1, ListLevels - 1);
        m_out.append("\\ls" + number(index) + "\\ilvl" + number(level));
    }
}

// \plain first: a run states its whole format and inherits nothing from
// the paragraph mark or the run before it.
void Writer::writeCharFormat(const QTextCharFormat &format)
{
    m_out.append("\\plain\\f" + number(fontIndex(format)) + "\\fs"
                 + number(halfPointsOf(format, m_document)));
    if (format.fontWeight() > QFont::Medium)
        m_out.append("\\b");
    if (format.fontItalic())
        m_out.append("\\i");
    if (format.fontUnderline())
        m_out.append("\\ul");
    if (format.fontStrikeOut())
        m_out.append("\\strike");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_out.append("\\super");
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_out.append("\\sub");
    if (const int fg = colorIndex(colorOf(format.foreground())))
        m_out.append("\\cf" + number(fg));
    if (const int bg = colorIndex(colorOf(format.background())))
        m_out.append("\\highlight" + number(bg));
}

void Writer::writeFragment(const QTextFragment &fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    if (format.objectType() == RtfKept::ObjectType) {
        for (qsizetype i = 0; i < fragment.text().size(); ++i)
            writeKept(format);
        return;
    }
    if (format.isImageFormat()) {
        // Each object character of the fragment is one picture.
        for (qsizetype i = 0; i < fragment.text().size(); ++i)
            writeImage(format.toImageFormat());
        return;
    }
    const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
    if (link) {
        m_out.append("{\\field{\\*\\fldinst{HYPERLINK \"");
        writeText(fieldArgument(format.anchorHref()));
        m_out.append("\"}}{\\fldrslt");
    }
    m_out.append('{');
    writeCharFormat(format);
    m_out.append(' ');
    writeText(fragment.text());
    m_out.append('}');
    if (link)
        m_out.append("}}");
}

// A kept piece in the format of the text around it.
void Writer::writeKept(const QTextCharFormat &format)
{
    m_out.append('{');
    writeCharFormat(format);
    if (RtfKept::Kind(format.intProperty(RtfKept::KindProperty)) == RtfKept::Kind::HiddenText) {
        m_out.append("\\v ");
        writeText(format.stringProperty(RtfKept::TextProperty));
    } else {
        m_out.append(' ');
        m_out.append(format.property(RtfKept::RtfProperty).toByteArray());
    }
    m_out.append('}');
}

void Writer::writeImage(const QTextImageFormat &format)
{
    if (format.hasProperty(RtfKept::PictureProperty)) {
        m_out.append(format.property(RtfKept::PictureProperty).toByteArray());
        return;
    }
    const QVariant resource =
        m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QByteArray bytes;
    QSize size;
    if (resource.userType() == QMetaType::QByteArray) {
        bytes = resource.toByteArray();
        QBuffer buffer(&bytes);
        size = QImageReader(&buffer).size();
    }
    const bool png = bytes.startsWith("\x89PNG");
    const bool jpeg = bytes.startsWith("\xFF\xD8");
    if (!png && !jpeg) {
        QImage image;
        if (resource.userType() == QMetaType::QImage)
            image = resource.value<QImage>();
        else if (resource.userType() == QMetaType::QPixmap)
            image = resource.value<QPixmap>().toImage();
        else if (!bytes.isEmpty())
            image.loadFromData(bytes);
        if (image.isNull())
            return;
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        size = image.size();
    }
    const double width = format.width() > 0 ? format.width() : size.width();
    const double height = format.height() > 0 ? format.height() : size.height();
    m_out.append(QByteArray("{\\pict") + (jpeg ? "\\jpegblip" : "\\pngblip"));
    m_out.append("\\picw" + number(size.width()) + "\\pich" + number(size.height()));
    m_out.append("\\picwgoal" + number(RtfUnits::twipsFromPixels(width)) + "\\pichgoal"
                 + number(RtfUnits::twipsFromPixels(height)));
    const QByteArray hex = bytes.toHex();
    for (qsizetype i = 0; i < hex.size(); i += HexPerLine)
        m_out.append("\r\n" + hex.mid(i, HexPerLine));
    m_out.append("}");
}

void Writer::writeText(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': m_out.append("\\\\"); continue;
        case u'{': m_out.append("\\{"); continue;
        case u'}': m_out.append("\\}"); continue;
        case u'\t': m_out.append("\\tab "); continue;
        case QChar::LineSeparator: m_out.append("\\line "); continue;
        case 0x00A0: m_out.append("\\~"); continue;
        case 0x00AD: m_out.append("\\-"); continue;
        case 0x2011: m_out.append("\\_"); continue;
        default: break;
        }
        if (u < 0x20)
            continue;
        char byte = 0;
        if (u < 0x80) {
            m_out.append(char(u));
        } else if (RtfCodePage::encodesInAnsi(c, byte)) {
            m_out.append("\\'" + QByteArray::number(uchar(byte), 16).rightJustified(2, '0'));
        } else {
            // \u takes a signed 16-bit number; the '?' is the fallback that
            // \uc1 tells readers to skip.
            m_out.append("\\u" + number(qint16(u)) + '?');
        }
    }
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument &document)
{
    return Writer(document).run();
}
