#include "editors/rtf/rtfwriter.h"

#include "editors/rtf/rtfcodepage.h"
#include "editors/rtf/rtfunits.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>

namespace {

constexpr int ListLevels = 9;
constexpr int HexPerLine = 128;

QString familyOf(const QTextCharFormat &format, const QTextDocument &document)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return document.defaultFont().family();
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
    int fontIndex(const QTextCharFormat &format);
    int colorIndex(const QColor &color);
    void writeHeader();
    void writeListTables();
    void writeBlock(const QTextBlock &block);
    void writeParagraphFormat(const QTextBlock &block);
    void writeCharFormat(const QTextCharFormat &format);
    void writeFragment(const QTextFragment &fragment);
    void writeImage(const QTextImageFormat &format);
    void writeText(QStringView text);

    const QTextDocument &m_document;
    QByteArray m_out;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colors;
    QList<QTextList *> m_lists;
};

QByteArray Writer::run()
{
    collect();
    writeHeader();
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
        writeBlock(block);
    m_out.append("}\r\n");
    return m_out;
}

void Writer::collect()
{
    fontIndex(QTextCharFormat());
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextCharFormat blockChars = block.charFormat();
        fontIndex(blockChars);
        colorIndex(colorOf(blockChars.foreground()));
        colorIndex(colorOf(blockChars.background()));
        if (QTextList *list = block.textList(); list && !m_lists.contains(list))
            m_lists.append(list);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            fontIndex(format);
            colorIndex(colorOf(format.foreground()));
            colorIndex(colorOf(format.background()));
        }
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
}

void Writer::writeListTables()
{
    if (m_lists.isEmpty())
        return;
    m_out.append("{\\*\\listtable");
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        const QTextListFormat format = m_lists.at(i)->format();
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
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        const QByteArray id = number(int(i + 1));
        m_out.append("{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + '}');
    }
    m_out.append("}\r\n");
}

void Writer::writeBlock(const QTextBlock &block)
{
    m_out.append("\\pard\\plain");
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
    m_out.append("\\par\r\n");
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
        const int index = int(m_lists.indexOf(list)) + 1;
        const int level = qBound(0, list->format().indent() - 1, ListLevels - 1);
        m_out.append("\\ls" + number(index) + "\\ilvl" + number(level));
    }
}

void Writer::writeCharFormat(const QTextCharFormat &format)
{
    m_out.append("\\f" + number(fontIndex(format)) + "\\fs"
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
    if (format.isImageFormat()) {
        // Each object character of the fragment is one picture.
        for (qsizetype i = 0; i < fragment.text().size(); ++i)
            writeImage(format.toImageFormat());
        return;
    }
    const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
    if (link) {
        m_out.append("{\\field{\\*\\fldinst{HYPERLINK \"");
        writeText(format.anchorHref());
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

void Writer::writeImage(const QTextImageFormat &format)
{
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
