#include "editors/rtf/rtfdocumentbuilder.h"

#include "editors/rtf/rtfunits.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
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

void DocumentBuilder::appendText(const QString &text, const CharState &chars)
{
    if (chars.hidden)
        return;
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
    if (chars != m_runChars)
        flushRun();
    if (m_run.isEmpty())
        m_runChars = chars;
    if (m_pendingCellTab) {
        m_pendingCellTab = false;
        m_run.append(u'\t');
    }
    m_run.append(clean);
}

void DocumentBuilder::flushRun()
{
    if (m_run.isEmpty())
        return;
    ensureBlock();
    m_cursor.insertText(m_run, charFormat(m_runChars));
    m_run.clear();
    m_blockHasContent = true;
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

void DocumentBuilder::cell()
{
    flushRun();
    m_pendingCellTab = true;
}

void DocumentBuilder::endParagraph(const ParaState &para, const CharState &chars)
{
    flushRun();
    ensureBlock();
    applyParagraph(para, chars);
    m_pendingCellTab = false;
    m_blockPending = true;
}

void DocumentBuilder::pageBreak(const ParaState &para, const CharState &chars)
{
    flushRun();
    if (m_blockPending) {
        m_breakBeforeNext = true;
        return;
    }
    if (m_blockHasContent) {
        endParagraph(para, chars);
        m_breakBeforeNext = true;
        return;
    }
    QTextBlockFormat format;
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.mergeBlockFormat(format);
}

void DocumentBuilder::finish(const ParaState &para, const CharState &chars)
{
    flushRun();
    applyParagraph(para, chars);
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

void DocumentBuilder::insertPicture(const PictureData &picture)
{
    QByteArray bytes = picture.bytes;
    const char *suffix = nullptr;
    if (bytes.startsWith("\x89PNG"))
        suffix = "png";
    else if (bytes.startsWith("\xFF\xD8"))
        suffix = "jpg";
    if (!suffix)
        return; // metafiles and device-dependent bitmaps are not kept
    flushRun();
    ensureBlock();
    const QString name = QStringLiteral("rtfimage%1.%2").arg(++m_pictureCount).arg(QLatin1String(suffix));
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), bytes);

    QTextImageFormat format;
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
