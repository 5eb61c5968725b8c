#include "formats/rtf/rtfdocumentbuilder.h"

#include "formats/picture/metafileimage.h"
#include "formats/rtf/rtfunits.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <vector>
#include <QUrl>

namespace Rtf {

namespace {

// The bullet a list level draws, from the character its level text shows.
QTextListFormat::Style bulletStyle(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20)
            continue;
        if (c == u'o' || c == QChar(0x25CB) || c == QChar(0xF06F))
            return QTextListFormat::ListCircle;
        if (c == QChar(0xA7) || c == QChar(0x25A0) || c == QChar(0xF0A7))
            return QTextListFormat::ListSquare;
        return QTextListFormat::ListDisc;
    }
    return QTextListFormat::ListDisc;
}

// What shows a picture Qt cannot draw: a WMF as libwmf draws it, anything
// else (an EMF) as a light frame of its size.
QByteArray metafileView(const PictureData &picture)
{
    int width = picture.goalWidth > 0 ? int(picture.goalWidth / RtfUnits::TwipsPerPixel) : picture.widthPixels;
    int height = picture.goalHeight > 0 ? int(picture.goalHeight / RtfUnits::TwipsPerPixel) : picture.heightPixels;
    width = qBound(8, width, 2000);
    height = qBound(8, height, 2000);
    QImage image = MetafileImage(picture.bytes, QSize(width, height));
    if (!image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }
    image = QImage(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0xF4, 0xF4, 0xF4));
    QPainter painter(&image);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.drawLine(0, 0, width - 1, height - 1);
    painter.drawLine(0, height - 1, width - 1, 0);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

const char *pictureSuffix(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return "png";
    if (bytes.startsWith("\xFF\xD8"))
        return "jpg";
    return nullptr;
}

bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
           || style == QTextListFormat::ListSquare;
}

} // namespace

DocumentBuilder::DocumentBuilder(QTextDocument *document, const Tables &tables)
    : m_document(document)
    , m_cursor(document)
    , m_tables(tables)
{
}

DocumentBuilder::~DocumentBuilder() = default;

void DocumentBuilder::appendText(const QString &text, const CharState &chars, bool inTable)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // Control characters other than the tab have no place in a text
        // document; the paragraph separator would split blocks behind our back.
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::ParagraphSeparator
            || c == QChar(0xFFFF) || c == QChar(0xFFFE))
            continue;
        clean.append(c);
    }
    if (clean.isEmpty())
        return;
    if (inTable) {
        recordRun({clean, chars});
        return;
    }
    if (tableOpen())
        finishTable(nullptr);
    appendBodyText(clean, chars);
}

void DocumentBuilder::appendBodyText(const QString &text, const CharState &chars)
{
    if (chars != m_runChars)
        flushRun();
    if (m_run.isEmpty())
        m_runChars = chars;
    m_run.append(text);
}

void DocumentBuilder::recordRun(RecordedRun run)
{
    QList<RecordedRun> &runs = m_openParagraph.runs;
    if (run.picture < 0 && run.kept.isEmpty() && !runs.isEmpty() && runs.last().picture < 0
        && runs.last().kept.isEmpty() && runs.last().chars == run.chars) {
        runs.last().text.append(run.text);
        return;
    }
    runs.append(std::move(run));
}

void DocumentBuilder::recordParagraph(const ParaState &para, const CharState &chars)
{
    m_openParagraph.para = para;
    m_openParagraph.mark = chars;
    m_openCell.paragraphs.append(std::move(m_openParagraph));
    m_openParagraph = RecordedParagraph();
}

void DocumentBuilder::flushRun()
{
    if (m_run.isEmpty())
        return;
    ensureBlock();
    // Hidden text is one kept piece: nothing of it shows, all of it is written back.
    if (m_runChars.hidden)
        RtfKept::insert(m_cursor, charFormat(m_runChars), RtfKept::Kind::HiddenText, QByteArray(), m_run);
    else
        m_cursor.insertText(m_run, charFormat(m_runChars));
    m_run.clear();
    m_blockHasContent = true;
}

void DocumentBuilder::insertRun(const RecordedRun &run, bool inTable)
{
    if (inTable) {
        recordRun(run);
        return;
    }
    if (tableOpen())
        finishTable(nullptr);
    insertBodyKept(run);
}

void DocumentBuilder::insertKept(RtfKept::Kind kind, const QByteArray &rtf, const CharState &chars, bool inTable)
{
    RecordedRun run;
    run.chars = chars;
    run.kept = rtf;
    run.keptKind = kind;
    insertRun(run, inTable);
}

void DocumentBuilder::insertBodyKept(const RecordedRun &run)
{
    flushRun();
    ensureBlock();
    RtfKept::insert(m_cursor, charFormat(run.chars), run.keptKind, run.kept);
    m_blockHasContent = true;
}

void DocumentBuilder::keepPageGroups(const QByteArray &groups)
{
    RtfKept::setPageGroups(m_document, groups);
}

void DocumentBuilder::ensureBlock()
{
    if (!m_blockPending)
        return;
    m_blockPending = false;
    m_cursor.insertBlock(QTextBlockFormat(), m_cursor.charFormat());
    m_blockHasContent = false;
    if (m_breakBeforeNext) {
        m_breakBeforeNext = false;
        QTextBlockFormat format;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_cursor.mergeBlockFormat(format);
    }
}

void DocumentBuilder::endParagraph(const ParaState &para, const CharState &chars)
{
    if (para.tableDepth > 0) {
        recordParagraph(para, chars);
        return;
    }
    if (tableOpen())
        finishTable(nullptr);
    endBodyParagraph(para, chars);
}

void DocumentBuilder::endBodyParagraph(const ParaState &para, const CharState &chars)
{
    flushRun();
    ensureBlock();
    applyParagraph(para, chars);
    m_blockPending = true;
}

void DocumentBuilder::endCell(const ParaState &para, const CharState &chars)
{
    recordParagraph(para, chars);
    m_openRow.cells.append(std::move(m_openCell));
    m_openCell = RecordedCell();
}

void DocumentBuilder::endRow(const RowDefinition &row)
{
    // Text between the last \cell and \row belongs to no cell of the
    // definition; it becomes one more cell rather than being lost.
    if (!m_openParagraph.runs.isEmpty())
        recordParagraph(ParaState(), CharState());
    if (!m_openCell.paragraphs.isEmpty()) {
        m_openRow.cells.append(std::move(m_openCell));
        m_openCell = RecordedCell();
    }
    if (m_openRow.cells.isEmpty())
        return;
    m_openRow.definition = row;
    m_rows.append(std::move(m_openRow));
    m_openRow = RecordedRow();
}

void DocumentBuilder::pageBreak(const ParaState &para, const CharState &chars)
{
    // A page break inside a table cell has nowhere to go.
    if (para.tableDepth > 0)
        return;
    if (tableOpen())
        finishTable(nullptr);
    flushRun();
    if (m_blockPending) {
        m_breakBeforeNext = true;
        return;
    }
    if (m_blockHasContent) {
        endBodyParagraph(para, chars);
        m_breakBeforeNext = true;
        return;
    }
    QTextBlockFormat format;
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.mergeBlockFormat(format);
}

void DocumentBuilder::finish(const ParaState &para, const CharState &chars, const RowDefinition &row)
{
    if (para.tableDepth > 0 && !m_openParagraph.runs.isEmpty())
        recordParagraph(para, chars);
    if (tableOpen())
        finishTable(&row);
    flushRun();
    if (para.tableDepth == 0)
        applyParagraph(para, chars);
    PageSetup page = m_tables.page;
    if (m_tables.pageGiven && page.paperWidth > 0 && page.paperHeight > 0)
        PageSetup::store(m_document, page);
}

bool DocumentBuilder::tableOpen() const
{
    return !m_rows.isEmpty() || !m_openRow.cells.isEmpty() || !m_openCell.paragraphs.isEmpty()
           || !m_openParagraph.runs.isEmpty();
}

void DocumentBuilder::finishTable(const RowDefinition *row)
{
    // A row that never saw its \row keeps the definition in force.
    endRow(row ? *row : m_rows.isEmpty() ? RowDefinition() : m_rows.last().definition);
    if (m_rows.isEmpty())
        return;
    buildTable();
    m_rows.clear();
    m_cellPictures.clear();
}

void DocumentBuilder::buildTable()
{
    // Boundaries closer than this are one: rows of the same column rarely
    // agree to the twip.
    constexpr int Snap = 20;
    const CellDefinition plainCell;

    // Each row's boundaries, kept strictly increasing whatever the input says.
    std::vector<std::vector<int>> rowBounds(m_rows.size());
    std::vector<int> all;
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        const RecordedRow &row = m_rows.at(r);
        const qsizetype cells = qMax(row.cells.size(), row.definition.cells.size());
        std::vector<int> &bounds = rowBounds[r];
        bounds.push_back(row.definition.left);
        for (qsizetype i = 0; i < cells; ++i) {
            const int previous = bounds.back();
            const int right = i < row.definition.cells.size() ? row.definition.cells.at(i).right
                                                              : previous + 1440;
            bounds.push_back(qMax(right, previous + 2 * Snap));
        }
        all.insert(all.end(), bounds.begin(), bounds.end());
    }
    std::sort(all.begin(), all.end());
    std::vector<int> grid;
    for (const int bound : all) {
        if (grid.empty() || bound - grid.back() > Snap)
            grid.push_back(bound);
    }
    const auto columnOf = [&grid](int bound) {
        const auto at = std::lower_bound(grid.begin(), grid.end(), bound - Snap);
        return int(at - grid.begin());
    };
    const int columns = qMax(1, int(grid.size()) - 1);

    struct Placed
    {
        int row, column, rowSpan, columnSpan;
        const CellDefinition *definition;
        const RowDefinition *rowDefinition;
        QList<const RecordedCell *> contents;
    };
    std::vector<Placed> placed;
    std::vector<int> above(columns, -1);   // the cell starting in each column of the row above
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        const RecordedRow &row = m_rows.at(r);
        const std::vector<int> &bounds = rowBounds[r];
        std::vector<int> current(columns, -1);
        int previous = -1;
        for (size_t i = 0; i + 1 < bounds.size(); ++i) {
            const int start = qMin(columnOf(bounds[i]), columns - 1);
            const int end = qBound(start + 1, columnOf(bounds[i + 1]), columns);
            const CellDefinition *definition =
                qsizetype(i) < row.definition.cells.size() ? &row.definition.cells.at(i) : &plainCell;
            const RecordedCell *content = qsizetype(i) < row.cells.size() ? &row.cells.at(i) : nullptr;
            // A merged cell's own text, if it has any, goes to the cell it
            // is merged into.
            const auto addTo = [&](int index) {
                if (content && !isEmpty(*content))
                    placed[index].contents.append(content);
            };
            if (definition->merged && previous >= 0 && placed[previous].row == r
                && placed[previous].rowSpan == 1) {
                placed[previous].columnSpan = end - placed[previous].column;
                addTo(previous);
                continue;
            }
            const int origin = above[start];
            if (definition->vmerged && origin >= 0 && placed[origin].column == start
                && placed[origin].row + placed[origin].rowSpan == r
                && placed[origin].columnSpan == end - start) {
                ++placed[origin].rowSpan;
                addTo(origin);
                current[start] = origin;
                previous = origin;
                continue;
            }
            if (previous >= 0 && placed[previous].column + placed[previous].columnSpan > start)
                continue;   // damaged boundaries: the cell has no column left
            placed.push_back({int(r), start, 1, end - start, definition, &row.definition, {}});
            previous = int(placed.size() - 1);
            if (content)
                placed[previous].contents.append(content);
            current[start] = previous;
        }
        above = std::move(current);
    }

    const RowDefinition &first = m_rows.first().definition;
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    if (first.alignment != Qt::AlignLeft)
        format.setAlignment(first.alignment);
    if (first.left > 0)
        format.setLeftMargin(RtfUnits::pixelsFromTwips(first.left));
    QList<QTextLength> widths;
    for (int c = 0; c < columns; ++c) {
        const int twips = grid.size() > size_t(c + 1) ? grid[c + 1] - grid[c] : 1440;
        widths.append(QTextLength(QTextLength::FixedLength, RtfUnits::pixelsFromTwips(twips)));
    }
    format.setColumnWidthConstraints(widths);
    int headerRows = 0;
    while (headerRows < m_rows.size() && m_rows.at(headerRows).definition.header)
        ++headerRows;
    format.setHeaderRowCount(headerRows);

    flushRun();
    QTextTable *table = m_cursor.insertTable(int(m_rows.size()), columns, format);
    for (const Placed &cell : placed) {
        QTextTableCell tableCell = table->cellAt(cell.row, cell.column);
        m_cursor = tableCell.firstCursorPosition();
        m_blockPending = false;
        m_blockHasContent = false;
        m_previousOldTextList = nullptr;
        for (const RecordedCell *content : cell.contents)
            replay(*content);
        flushRun();
        tableCell.setFormat(cellFormat(*cell.definition, *cell.rowDefinition,
                                       tableCell.firstCursorPosition().block().charFormat()));
    }
    // Merged last: the spans live in the cell's format, which the cells'
    // first paragraphs set as their marks. The cells merged in are empty.
    for (const Placed &cell : placed) {
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    }
    m_cursor.setPosition(table->lastPosition() + 1);
    m_blockPending = false;
    m_blockHasContent = false;
    m_previousOldTextList = nullptr;
}

bool DocumentBuilder::isEmpty(const RecordedCell &cell)
{
    return std::all_of(cell.paragraphs.cbegin(), cell.paragraphs.cend(),
                       [](const RecordedParagraph &paragraph) { return paragraph.runs.isEmpty(); });
}

void DocumentBuilder::replay(const RecordedCell &cell)
{
    for (const RecordedParagraph &paragraph : cell.paragraphs) {
        for (const RecordedRun &run : paragraph.runs) {
            if (run.picture >= 0)
                insertBodyPicture(m_cellPictures.at(run.picture));
            else if (!run.kept.isEmpty())
                insertBodyKept(run);
            else
                appendBodyText(run.text, run.chars);
        }
        endBodyParagraph(paragraph.para, paragraph.mark);
    }
}

QBrush DocumentBuilder::colorBrush(int index) const
{
    if (index > 0 && index < m_tables.colors.size() && m_tables.colors.at(index).isValid())
        return m_tables.colors.at(index);
    return QBrush();
}

QTextTableCellFormat DocumentBuilder::cellFormat(const CellDefinition &cell, const RowDefinition &row,
                                                 const QTextCharFormat &mark) const
{
    QTextTableCellFormat format;
    // The cell's format is its first paragraph mark's format too.
    format.merge(mark);
    format.setLeftPadding(RtfUnits::pixelsFromTwips(row.gap));
    format.setRightPadding(RtfUnits::pixelsFromTwips(row.gap));
    format.setTopPadding(0);
    format.setBottomPadding(0);
    const QTextFrameFormat::BorderStyle styles[] = {
        QTextFrameFormat::BorderStyle_None, QTextFrameFormat::BorderStyle_Solid,
        QTextFrameFormat::BorderStyle_Double, QTextFrameFormat::BorderStyle_Dotted,
        QTextFrameFormat::BorderStyle_Dashed,
    };
    using Side = CellDefinition::Side;
    const struct {
        Side side;
        void (QTextTableCellFormat::*width)(qreal);
        void (QTextTableCellFormat::*style)(QTextFrameFormat::BorderStyle);
        void (QTextTableCellFormat::*brush)(const QBrush &);
    } sides[] = {
        {Side::Top, &QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle,
         &QTextTableCellFormat::setTopBorderBrush},
        {Side::Left, &QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderStyle,
         &QTextTableCellFormat::setLeftBorderBrush},
        {Side::Bottom, &QTextTableCellFormat::setBottomBorder,
         &QTextTableCellFormat::setBottomBorderStyle, &QTextTableCellFormat::setBottomBorderBrush},
        {Side::Right, &QTextTableCellFormat::setRightBorder,
         &QTextTableCellFormat::setRightBorderStyle, &QTextTableCellFormat::setRightBorderBrush},
    };
    for (const auto &side : sides) {
        const Border &border = cell.borders[side.side];
        if (border.style == Border::None) {
            (format.*side.width)(0);
            (format.*side.style)(QTextFrameFormat::BorderStyle_None);
            continue;
        }
        // A border without a width is the thinnest a screen shows.
        (format.*side.width)(RtfUnits::pixelsFromTwips(border.width > 0 ? border.width : 15));
        (format.*side.style)(styles[border.style]);
        const QBrush brush = colorBrush(border.color);
        (format.*side.brush)(brush.style() == Qt::NoBrush ? QBrush(Qt::black) : brush);
    }
    const QBrush background = colorBrush(cell.background);
    if (background.style() != Qt::NoBrush)
        format.setBackground(background);
    else
        format.clearBackground();
    if (cell.vertical == Qt::AlignVCenter)
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (cell.vertical == Qt::AlignBottom)
        format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    return format;
}

void DocumentBuilder::applyParagraph(const ParaState &para, const CharState &paragraphChars)
{
    if (m_blockPending)
        return;
    QTextBlockFormat format = blockFormat(para);
    if (m_cursor.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.setBlockFormat(format);
    CharState chars = paragraphChars;
    chars.href = -1;
    m_cursor.setBlockCharFormat(charFormat(chars));
    attachToList(para);
    if (const QTextList *list = m_cursor.currentList()) {
        // A list places its items by its own indent, and RTF's left indent
        // already holds that indent; the first-line indent is the marker's
        // hanging part, which the list draws itself.
        QTextBlockFormat listed = m_cursor.blockFormat();
        const double indent = list->format().indent() * m_document->indentWidth();
        listed.setLeftMargin(qMax(0.0, listed.leftMargin() - indent));
        listed.setTextIndent(0);
        m_cursor.setBlockFormat(listed);
    }
}

void DocumentBuilder::attachToList(const ParaState &para)
{
    QTextBlock block = m_cursor.block();
    if (para.listOverride > 0) {
        m_previousOldTextList = nullptr;
        const qint64 key = qint64(para.listOverride) << 8 | para.listLevel;
        QTextList *list = m_lists.value(key);
        if (list) {
            list->add(block);
            return;
        }
        QTextListFormat format;
        format.setIndent(para.listLevel + 1);
        const QList<ListLevel> levels =
            m_tables.listDefinitions.value(m_tables.overrides.value(para.listOverride, -1));
        if (para.listLevel < levels.size()) {
            const ListLevel &level = levels.at(para.listLevel);
            // Level text: a length, then the number's text with placeholders
            // (codes below 9) for the levels' numbers, then ";".
            const int length = level.levelText.isEmpty() ? 0 : level.levelText.at(0).unicode();
            const QString text = level.levelText.mid(1, length);
            format.setStyle(isBullet(level.style) ? bulletStyle(text) : level.style);
            if (!isBullet(level.style)) {
                qsizetype first = -1, last = -1;
                for (qsizetype i = 0; i < text.size(); ++i) {
                    if (text.at(i).unicode() < 9) {
                        if (first < 0)
                            first = i;
                        last = i;
                    }
                }
                if (first >= 0) {
                    format.setNumberPrefix(text.left(first));
                    format.setNumberSuffix(text.mid(last + 1));
                }
            }
        } else {
            format.setStyle(QTextListFormat::ListDisc);
        }
        m_lists.insert(key, m_cursor.createList(format));
        return;
    }
    if (para.oldList.active) {
        if (m_previousOldTextList && para.oldList == m_previousOldList) {
            m_previousOldTextList->add(block);
            return;
        }
        QTextListFormat format;
        format.setStyle(para.oldList.style);
        format.setIndent(para.oldList.level);
        if (!isBullet(para.oldList.style)) {
            format.setNumberPrefix(para.oldList.before);
            format.setNumberSuffix(para.oldList.after);
        }
        m_previousOldTextList = m_cursor.createList(format);
        m_previousOldList = para.oldList;
        return;
    }
    m_previousOldTextList = nullptr;
}

void DocumentBuilder::insertPicture(const PictureData &picture, const QByteArray &rtf, const CharState &chars,
                                    bool inTable)
{
    PictureData shown = picture;
    if (!pictureSuffix(picture.bytes)) {
        // A metafile or device-dependent bitmap: its frame is shown, its group kept.
        shown.rtf = rtf;
        shown.chars = chars;
    }
    if (inTable) {
        m_cellPictures.append(shown);
        recordRun({QString(), CharState(), int(m_cellPictures.size() - 1)});
        return;
    }
    if (tableOpen())
        finishTable(nullptr);
    insertBodyPicture(shown);
}

void DocumentBuilder::insertBodyPicture(const PictureData &picture)
{
    QByteArray bytes = picture.bytes;
    const char *suffix = pictureSuffix(bytes);
    flushRun();
    ensureBlock();
    QTextImageFormat format;
    if (!picture.rtf.isEmpty()) {
        format.merge(charFormat(picture.chars));
        format.setObjectType(QTextFormat::ImageObject);
        format.setProperty(RtfKept::PictureProperty, picture.rtf);
        bytes = metafileView(picture);
        suffix = "png";
    }
    const QString name = QStringLiteral("rtfimage%1.%2").arg(++m_pictureCount).arg(QLatin1String(suffix));
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), bytes);

    format.setName(name);
    double width = picture.goalWidth * picture.scaleX / 100.0 / RtfUnits::TwipsPerPixel;
    double height = picture.goalHeight * picture.scaleY / 100.0 / RtfUnits::TwipsPerPixel;
    if (width <= 0 || height <= 0) {
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        width = size.width() > 0 ? size.width() : picture.widthPixels;
        height = size.height() > 0 ? size.height() : picture.heightPixels;
    }
    if (width > 0 && height > 0) {
        format.setWidth(qMin(width, 10000.0));
        format.setHeight(qMin(height, 10000.0));
    }
    m_cursor.insertImage(format);
    m_blockHasContent = true;
}

QTextCharFormat DocumentBuilder::charFormat(const CharState &chars) const
{
    QTextCharFormat format;
    const int font = chars.font < 0 ? m_tables.defaultFont : chars.font;
    const auto found = m_tables.fonts.constFind(font);
    if (found != m_tables.fonts.constEnd())
        format.setFontFamilies({found->name});
    format.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.bold)
        format.setFontWeight(QFont::Bold);
    if (chars.italic)
        format.setFontItalic(true);
    if (chars.underline)
        format.setFontUnderline(true);
    if (chars.strike)
        format.setFontStrikeOut(true);
    if (chars.vertical > 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chars.vertical < 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (chars.foreground > 0 && chars.foreground < m_tables.colors.size()
        && m_tables.colors.at(chars.foreground).isValid())
        format.setForeground(m_tables.colors.at(chars.foreground));
    if (chars.highlight > 0 && chars.highlight < m_tables.colors.size()
        && m_tables.colors.at(chars.highlight).isValid())
        format.setBackground(m_tables.colors.at(chars.highlight));
    if (chars.href >= 0 && chars.href < m_tables.hrefs.size()) {
        format.setAnchor(true);
        format.setAnchorHref(m_tables.hrefs.at(chars.href));
    }
    return format;
}

QTextBlockFormat DocumentBuilder::blockFormat(const ParaState &para) const
{
    QTextBlockFormat format;
    if (para.alignment != Qt::AlignLeft)
        format.setAlignment(para.alignment);
    format.setLeftMargin(RtfUnits::pixelsFromTwips(para.leftIndent));
    format.setRightMargin(RtfUnits::pixelsFromTwips(para.rightIndent));
    format.setTextIndent(RtfUnits::pixelsFromTwips(para.firstIndent));
    format.setTopMargin(RtfUnits::pixelsFromTwips(para.spaceBefore));
    format.setBottomMargin(RtfUnits::pixelsFromTwips(para.spaceAfter));
    if (para.lineSpacing != 0) {
        if (para.lineMultiple && para.lineSpacing > 0)
            format.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (para.lineSpacing > 0)
            format.setLineHeight(RtfUnits::pixelsFromTwips(para.lineSpacing), QTextBlockFormat::MinimumHeight);
        else
            format.setLineHeight(RtfUnits::pixelsFromTwips(-para.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    if (!para.tabs.isEmpty())
        format.setTabPositions(para.tabs);
    if (para.pageBreakBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

} // namespace Rtf
