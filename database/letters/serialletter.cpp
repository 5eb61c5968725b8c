#include "database/letters/serialletter.h"

#include "database/dataset/dataset.h"
#include "database/letters/letteraddress.h"
#include "database/letters/pdfbytes.h"
#include "foundation/error.h"
#include "formats/rtf/pagesetup.h"
#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfunits.h"

#include <QAbstractTextDocumentLayout>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace {

// The address block always takes the zone's six lines, so what follows it
// starts below the envelope's window whatever the address holds.
constexpr int AddressLines = 6;

// Marks the first block of each letter, for the folding marks.
constexpr int LetterStartProperty = QTextFormat::UserProperty + 0x5100;

constexpr double PixelsPerMm = 96 / 25.4;

void applyPage(QTextDocument *document)
{
    PageSetup page;
    if (!PageSetup::of(*document, &page)) {
        page.paperWidth = 11906;
        page.paperHeight = 16838;
        page.marginLeft = 1417;
        page.marginRight = 1134;
        page.marginTop = 567;
        page.marginBottom = 1134;
        PageSetup::store(document, page);
    }
    document->setPageSize(QSizeF(RtfUnits::pixelsFromTwips(page.paperWidth), RtfUnits::pixelsFromTwips(page.paperHeight)));
    // The document margin is the root frame's margin: the page's go in its place.
    document->setDocumentMargin(0);
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setLeftMargin(RtfUnits::pixelsFromTwips(page.marginLeft));
    frame.setRightMargin(RtfUnits::pixelsFromTwips(page.marginRight));
    frame.setTopMargin(RtfUnits::pixelsFromTwips(page.marginTop));
    frame.setBottomMargin(RtfUnits::pixelsFromTwips(page.marginBottom));
    document->rootFrame()->setFrameFormat(frame);
}

void markLetterStart(QTextDocument *document, int position, bool pageBreak)
{
    QTextCursor cursor(document->findBlock(position));
    QTextBlockFormat format = cursor.blockFormat();
    format.setProperty(LetterStartProperty, true);
    if (pageBreak)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
}

} // namespace

QString LetterSender::returnLine() const
{
    QStringList parts;
    for (const QString &part : {name, description}) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    return parts.join(QStringLiteral(" · "));
}

SerialLetter::SerialLetter(const QByteArray &templateRtf, const LetterSender &sender, const QDate &date,
                           const QString &subject)
    : m_template(std::make_unique<QTextDocument>()), m_sender(sender), m_date(date), m_subject(subject)
{
    if (!RtfReader::isRtf(templateRtf) || !RtfReader().read(templateRtf, m_template.get()))
        throw VelmoraError(QStringLiteral("Die Briefvorlage ist kein lesbares RTF-Dokument."));
    applyPage(m_template.get());
    m_content = QTextDocumentFragment(m_template.get());
}

SerialLetter::~SerialLetter() = default;

LetterValues SerialLetter::values(const LetterAddress &address) const
{
    QStringList lines = address.lines(m_sender.country);
    while (lines.size() < AddressLines)
        lines.append(QString());
    const QString date = QLocale(QLocale::German).toString(m_date, QStringLiteral("d. MMMM yyyy"));
    LetterValues values;
    values.letterhead = m_sender.letterhead;
    values.texts = {
        {QStringLiteral("Anrede"), address.title},
        {QStringLiteral("Vorname"), address.firstname},
        {QStringLiteral("Name"), address.name},
        {QStringLiteral("Firma"), address.company},
        {QStringLiteral("Zusatz"), address.extra},
        {QStringLiteral("Strasse"), address.street},
        {QStringLiteral("PLZ"), address.zip},
        {QStringLiteral("Ort"), address.city},
        {QStringLiteral("Land"), address.country},
        {QStringLiteral("Briefanrede"), address.salutation()},
        {QStringLiteral("Datum"), m_sender.place.isEmpty() ? date : m_sender.place + u", " + date},
        {QStringLiteral("Betreff"), m_subject},
        {QStringLiteral("Adresse"), lines.join(u'\n')},
        {QStringLiteral("Absender"), m_sender.returnLine()},
    };
    return values;
}

void SerialLetter::append(QTextDocument *document, const LetterAddress &address, bool first)
{
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    const QTextBlock templateStart = m_template->begin();
    if (first) {
        cursor.setBlockFormat(templateStart.blockFormat());
        cursor.setBlockCharFormat(templateStart.charFormat());
    } else {
        cursor.insertBlock(templateStart.blockFormat(), templateStart.charFormat());
    }
    const int start = cursor.position();
    cursor.insertFragment(m_content);
    markLetterStart(document, start, !first);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    for (const QString &name : LetterTemplate::fill(document, values(address), start, &end)) {
        if (!m_unknown.contains(name))
            m_unknown.append(name);
    }
}

std::unique_ptr<QTextDocument> SerialLetter::letter(const DataSet &address)
{
    auto document = std::unique_ptr<QTextDocument>(m_template->clone());
    applyPage(document.get());
    markLetterStart(document.get(), 0, false);
    QTextCursor end(document.get());
    end.movePosition(QTextCursor::End);
    for (const QString &name : LetterTemplate::fill(document.get(), values(LetterAddress::fromRecord(address)), 0, &end)) {
        if (!m_unknown.contains(name))
            m_unknown.append(name);
    }
    return document;
}

std::unique_ptr<QTextDocument> SerialLetter::letters(DataSet &addresses, const Progress &progress)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(m_template->defaultFont());
    PageSetup page;
    if (PageSetup::of(*m_template, &page))
        PageSetup::store(document.get(), page);
    applyPage(document.get());
    const int total = addresses.recordCount();
    int done = 0;
    for (addresses.first(); !addresses.eof(); addresses.next()) {
        append(document.get(), LetterAddress::fromRecord(addresses), done == 0);
        ++done;
        if (progress && !progress(done, total))
            return nullptr;
    }
    return document;
}

void LetterOutput::print(const QTextDocument &source, QPagedPaintDevice &device)
{
    std::unique_ptr<QTextDocument> document(source.clone());
    applyPage(document.get());
    PageSetup page;
    PageSetup::of(*document, &page);
    // The document's margins are in its layout; the device prints the whole sheet.
    device.setPageLayout(PageSetup{page.paperWidth, page.paperHeight, 0, 0, 0, 0}.pageLayout());

    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QSizeF pageSize = document->pageSize();
    QVector<bool> starts(document->pageCount(), false);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().boolProperty(LetterStartProperty)) {
            const int index = int(layout->blockBoundingRect(block).top() / pageSize.height());
            if (index >= 0 && index < starts.size())
                starts[index] = true;
        }
    }

    QPainter painter(&device);
    const double scale = device.logicalDpiX() / 96.0;
    for (int index = 0; index < starts.size(); ++index) {
        if (index > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        if (starts.at(index)) {
            painter.setPen(QPen(Qt::black, 0.5));
            for (double mm : {105.0, 148.5, 210.0}) {
                const double length = mm == 148.5 ? 8 : 5;
                painter.drawLine(QPointF(3 * PixelsPerMm, mm * PixelsPerMm), QPointF((3 + length) * PixelsPerMm, mm * PixelsPerMm));
            }
        }
        painter.translate(0, -index * pageSize.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, index * pageSize.height(), pageSize.width(), pageSize.height());
        layout->draw(&painter, context);
        painter.restore();
    }
    painter.end();
}

QByteArray LetterOutput::pdf(const QTextDocument &document)
{
    PdfBytes pdf(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    print(document, pdf.writer());
    return pdf.bytes();
}
