#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

// A sheet of address labels as its maker's data sheet gives it, in mm.
struct LabelSheet
{
    QString name;
    int columns;
    int rows;
    double width;        // of one label
    double height;
    double top;          // from the paper's edge to the first label
    double left;
    double pitchX;       // from one label's left edge to the next one's
    double pitchY;

    int labelsPerSheet() const { return columns * rows; }

    // "3474" (Avery Zweckform, 70 × 37 mm, 3 × 8) and "L7163" (99.1 ×
    // 38.1 mm, 2 × 7); null when the name is unknown.
    static const LabelSheet *named(const QString &name);
    static QStringList names();
};

namespace LabelOutput {

// The addresses (their lines each) as PDF on A4 sheets, from label start
// (1 = the first of the sheet) on, so that a half-used sheet can be used.
// A line too wide for its label is set smaller, down to 6 points; what is
// still too wide is cut with "…" and never crosses the label's edge.
QByteArray pdf(const QList<QStringList> &addresses, const LabelSheet &sheet, int start = 1);
// The same onto a printer or any other paged device.
void print(const QList<QStringList> &addresses, const LabelSheet &sheet, int start, QPagedPaintDevice &device);

} // namespace LabelOutput
