#include "documentdump.h"

#include "formats/rtf/pagesetup.h"
#include "formats/rtf/rtfkept.h"

#include <QCryptographicHash>
#include <QFont>
#include <QImage>
#include <QUrl>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

namespace {

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

QString listStyle(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDisc: return QStringLiteral("disc");
    case QTextListFormat::ListCircle: return QStringLiteral("circle");
    case QTextListFormat::ListSquare: return QStringLiteral("square");
    case QTextListFormat::ListDecimal: return QStringLiteral("decimal");
    case QTextListFormat::ListLowerAlpha: return QStringLiteral("lower-alpha");
    case QTextListFormat::ListUpperAlpha: return QStringLiteral("upper-alpha");
    case QTextListFormat::ListLowerRoman: return QStringLiteral("lower-roman");
    case QTextListFormat::ListUpperRoman: return QStringLiteral("upper-roman");
    default: return QStringLiteral("none");
    }
}

QString visible(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == QChar::LineSeparator)
            out += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            out += QStringLiteral("\\u{%1}").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Pixel size and a hash of the decoded pixels: names and encodings may
// change on the way through RTF, the picture must not.
QString pictureSummary(const QTextDocument &document, const QString &name)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    QImage image;
    if (resource.userType() == QMetaType::QImage)
        image = resource.value<QImage>();
    else
        image.loadFromData(resource.toByteArray());
    if (image.isNull())
        return QStringLiteral("missing");
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    return QStringLiteral("%1x%2 %3").arg(image.width()).arg(image.height())
        .arg(QString::fromLatin1(QCryptographicHash::hash(pixels, QCryptographicHash::Md5).toHex().left(12)));
}

QString chars(const QTextCharFormat &format, const QTextDocument &document)
{
    QStringList parts;
    const QStringList families = format.fontFamilies().toStringList();
    parts << QStringLiteral("font=") + (families.isEmpty() ? document.defaultFont().family()
                                                           : families.first());
    const double size = format.fontPointSize() > 0 ? format.fontPointSize()
                                                   : document.defaultFont().pointSizeF();
    parts << QStringLiteral("size=") + number(size);
    if (format.fontWeight() > QFont::Medium)
        parts << QStringLiteral("bold");
    if (format.fontItalic())
        parts << QStringLiteral("italic");
    if (format.fontUnderline())
        parts << QStringLiteral("underline");
    if (format.fontStrikeOut())
        parts << QStringLiteral("strike");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << QStringLiteral("super");
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << QStringLiteral("sub");
    if (format.foreground().style() != Qt::NoBrush)
        parts << QStringLiteral("fg=") + format.foreground().color().name();
    if (format.background().style() != Qt::NoBrush)
        parts << QStringLiteral("bg=") + format.background().color().name();
    if (format.isAnchor())
        parts << QStringLiteral("href=") + format.anchorHref();
    return parts.join(u' ');
}

QString paragraph(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    QStringList parts;
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    parts << QStringLiteral("align=")
                 + ((alignment & Qt::AlignHCenter) ? QStringLiteral("center")
                    : (alignment & Qt::AlignRight) ? QStringLiteral("right")
                    : (alignment & Qt::AlignJustify) ? QStringLiteral("justify")
                                                     : QStringLiteral("left"));
    const struct { const char *name; double value; } lengths[] = {
        {"first", format.textIndent()}, {"left", format.leftMargin()},
        {"right", format.rightMargin()}, {"before", format.topMargin()},
        {"after", format.bottomMargin()},
    };
    for (const auto &length : lengths) {
        if (length.value != 0)
            parts << QLatin1String(length.name) + u'=' + number(length.value);
    }
    if (format.lineHeightType() != QTextBlockFormat::SingleHeight)
        parts << QStringLiteral("line=%1/%2").arg(number(format.lineHeight())).arg(format.lineHeightType());
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    for (const QTextOption::Tab &tab : tabs)
        parts << QStringLiteral("tab=%1/%2").arg(number(tab.position)).arg(tab.type);
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        parts << QStringLiteral("pagebreak");
    if (QTextList *list = block.textList()) {
        const QTextListFormat listFormat = list->format();
        parts << QStringLiteral("list=%1/%2 item=%3")
                     .arg(listStyle(listFormat.style()))
                     .arg(listFormat.indent())
                     .arg(visible(list->itemText(block)));
    }
    return parts.join(u' ');
}

QString border(double width, QTextFrameFormat::BorderStyle style, const QBrush &brush)
{
    if (style == QTextFrameFormat::BorderStyle_None || width <= 0)
        return QStringLiteral("-");
    return QStringLiteral("%1/%2/%3").arg(number(width)).arg(int(style))
        .arg(brush.style() == Qt::NoBrush ? QStringLiteral("none") : brush.color().name());
}

QString tableLine(const QTextTable &table)
{
    const QTextTableFormat format = table.format();
    QStringList widths;
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    for (const QTextLength &length : constraints)
        widths << QStringLiteral("%1/%2").arg(number(length.rawValue())).arg(int(length.type()));
    return QStringLiteral("T %1x%2 widths=%3 align=%4 left=%5 header=%6\n")
        .arg(table.rows()).arg(table.columns()).arg(widths.join(u','))
        .arg(int(format.alignment() & Qt::AlignHorizontal_Mask)).arg(number(format.leftMargin()))
        .arg(format.headerRowCount());
}

QString cellLine(const QTextTableCell &cell)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    QString line = QStringLiteral("C %1,%2 span=%3x%4 pad=%5/%6 borders=%7 %8 %9 %10")
        .arg(cell.row()).arg(cell.column()).arg(cell.rowSpan()).arg(cell.columnSpan())
        .arg(number(format.leftPadding()), number(format.rightPadding()),
             border(format.topBorder(), format.topBorderStyle(), format.topBorderBrush()),
             border(format.leftBorder(), format.leftBorderStyle(), format.leftBorderBrush()),
             border(format.bottomBorder(), format.bottomBorderStyle(), format.bottomBorderBrush()),
             border(format.rightBorder(), format.rightBorderStyle(), format.rightBorderBrush()));
    if (format.background().style() != Qt::NoBrush)
        line += QStringLiteral(" bg=") + format.background().color().name();
    if (format.verticalAlignment() != QTextCharFormat::AlignNormal)
        line += QStringLiteral(" valign=%1").arg(int(format.verticalAlignment()));
    return line + u'\n';
}

} // namespace

QString dumpDocument(const QTextDocument &document)
{
    QString out;
    PageSetup page;
    if (PageSetup::of(document, &page)) {
        out += QStringLiteral("PAGE %1x%2 margins=%3,%4,%5,%6\n")
                   .arg(page.paperWidth).arg(page.paperHeight).arg(page.marginLeft)
                   .arg(page.marginRight).arg(page.marginTop).arg(page.marginBottom);
    }
    if (const QByteArray groups = RtfKept::pageGroups(document); !groups.isEmpty())
        out += QStringLiteral("PAGE GROUPS \"%1\"\n").arg(visible(QString::fromLatin1(groups)));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextCursor at(block);
        if (const QTextTable *table = at.currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            if (block.position() == table->firstPosition())
                out += tableLine(*table);
            if (block.position() == cell.firstPosition())
                out += cellLine(cell);
        }
        out += QStringLiteral("P ") + paragraph(block) + u'\n';
        out += QStringLiteral("  mark ") + chars(block.charFormat(), document) + u'\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat() && format.hasProperty(RtfKept::PictureProperty)) {
                const QTextImageFormat image = format.toImageFormat();
                out += QStringLiteral("  metafile %1x%2 %3\n")
                           .arg(number(image.width()), number(image.height()),
                                visible(QString::fromLatin1(format.property(RtfKept::PictureProperty).toByteArray())));
                continue;
            }
            if (format.objectType() == RtfKept::ObjectType) {
                static const char *const kinds[] = {"footnote", "footnote mark", "hidden"};
                const int kind = format.intProperty(RtfKept::KindProperty);
                const QString kept = kind == int(RtfKept::Kind::HiddenText)
                                         ? format.stringProperty(RtfKept::TextProperty)
                                         : QString::fromLatin1(format.property(RtfKept::RtfProperty).toByteArray());
                out += QStringLiteral("  kept %1 \"%2\" ").arg(QLatin1String(kinds[qBound(0, kind, 2)]), visible(kept))
                       + chars(format, document) + u'\n';
                continue;
            }
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                out += QStringLiteral("  image %1x%2 %3\n")
                           .arg(number(image.width()), number(image.height()),
                                pictureSummary(document, image.name()));
                continue;
            }
            out += QStringLiteral("  \"") + visible(fragment.text()) + QStringLiteral("\" ")
                   + chars(format, document) + u'\n';
        }
    }
    return out;
}
