#include "database/letters/labelsheet.h"

#include "database/letters/pdfbytes.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

const LabelSheet Sheets[] = {
    {QStringLiteral("3474"), 3, 8, 70.0, 37.0, 0.5, 0.0, 70.0, 37.0},
    {QStringLiteral("L7163"), 2, 7, 99.1, 38.1, 15.1, 4.65, 101.6, 38.1},
};

// The margin inside a label that printers and cutting need.
constexpr double Padding = 4.0;
constexpr double LargestPoints = 10.0;
constexpr double SmallestPoints = 6.0;

// The largest font up to LargestPoints at which every line fits the width,
// and the lines' height fits the label.
QFont fittingFont(const QStringList &lines, double width, double height, QPaintDevice *device)
{
    const double dotsPerMm = device->logicalDpiX() / 25.4;
    QFont font(QStringLiteral("Liberation Sans"));
    for (double points = LargestPoints; points > SmallestPoints; points -= 0.5) {
        font.setPointSizeF(points);
        const QFontMetricsF metrics(font, device);
        bool fits = metrics.lineSpacing() * lines.size() <= height * dotsPerMm;
        for (const QString &line : lines)
            fits = fits && metrics.horizontalAdvance(line) <= width * dotsPerMm;
        if (fits)
            return font;
    }
    font.setPointSizeF(SmallestPoints);
    return font;
}

} // namespace

const LabelSheet *LabelSheet::named(const QString &name)
{
    for (const LabelSheet &sheet : Sheets) {
        if (sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            return &sheet;
    }
    return nullptr;
}

QStringList LabelSheet::names()
{
    QStringList result;
    for (const LabelSheet &sheet : Sheets)
        result.append(sheet.name);
    return result;
}

QByteArray LabelOutput::pdf(const QList<QStringList> &addresses, const LabelSheet &sheet, int start)
{
    PdfBytes pdf(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    print(addresses, sheet, start, pdf.writer());
    return pdf.bytes();
}

void LabelOutput::print(const QList<QStringList> &addresses, const LabelSheet &sheet, int start, QPagedPaintDevice &writer)
{
    // The sheet's margins are the data sheet's; the device prints the whole sheet.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const double dotsPerMm = writer.logicalDpiX() / 25.4;
    QPainter painter(&writer);
    int slot = qBound(1, start, sheet.labelsPerSheet()) - 1;
    for (const QStringList &lines : addresses) {
        if (slot == sheet.labelsPerSheet()) {
            writer.newPage();
            slot = 0;
        }
        const int column = slot % sheet.columns;
        const int row = slot / sheet.columns;
        const QRectF inside((sheet.left + column * sheet.pitchX + Padding) * dotsPerMm,
                            (sheet.top + row * sheet.pitchY + Padding) * dotsPerMm,
                            (sheet.width - 2 * Padding) * dotsPerMm, (sheet.height - 2 * Padding) * dotsPerMm);
        const QFont font = fittingFont(lines, sheet.width - 2 * Padding, sheet.height - 2 * Padding, &writer);
        painter.setFont(font);
        const QFontMetricsF metrics(font, &writer);
        double y = inside.top() + metrics.ascent();
        painter.save();
        painter.setClipRect(inside);
        for (const QString &line : lines) {
            if (y - metrics.ascent() + metrics.height() > inside.bottom() + 0.5)
                break;
            painter.drawText(QPointF(inside.left(), y), metrics.elidedText(line, Qt::ElideRight, inside.width()));
            y += metrics.lineSpacing();
        }
        painter.restore();
        ++slot;
    }
    painter.end();
}
