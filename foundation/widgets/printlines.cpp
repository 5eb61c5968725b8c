#include "foundation/widgets/printlines.h"

#include "foundation/error.h"
#include "foundation/folders.h"
#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/printlayout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {

QFont printFont(const QString &letter)
{
    if (letter.isEmpty()) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(10);
        return fixed;
    }
    QString family = letter;
    const QString key = letter.toUpper();
    if (key == "A"_L1)
        family = u"Arial"_s;
    else if (key == "C"_L1)
        family = u"Courier New"_s;
    else if (key == "T"_L1)
        family = u"Times Roman"_s;
    QFont font(family, 9);
    font.setFixedPitch(true);
    font.setStyleHint(key == "A"_L1 ? QFont::SansSerif : key == "T"_L1 ? QFont::Serif : QFont::Monospace);
    return font;
}

} // namespace

void PrintLines(const QStringList &lines, const QString &header, const QString &font, int indent,
                int ruleWidth)
{
    QPrinter printer;
    if (!interaction().choosePrinter(printer))
        return;
    PrintLines(printer, lines, header, font, indent, ruleWidth);
}

void PrintLines(QPrinter &printer, const QStringList &lines, const QString &header,
                const QString &font, int indent, int ruleWidth)
{
    PrintLines(printer, lines, header, printFont(font), indent, ruleWidth);
}

void PrintLines(QPrinter &printer, const QStringList &lines, const QString &header,
                const QFont &font, int indent, int ruleWidth,
                const QString &finished)
{
    const PrintLayout layout = LayoutPrintLines(lines, header, indent, ruleWidth);
    printer.setDocName(ApplicationTitle());
    QPainter painter;
    if (!painter.begin(&printer))
        throw VelmoraError(u"Der Drucker kann nicht drucken."_s);
    const int pageHeight = painter.viewport().height();
    // A page of 70 lines and its header must fit one sheet, or the rest would
    // run on to a sheet without a header: the font shrinks until it does.
    QFont fitted = font;
    if (ruleWidth > 0) {
        qsizetype longest = 0;
        for (const QStringList &section : layout.sections)
            longest = qMax(longest, section.size());
        while (fitted.pointSizeF() > 1
               && QFontMetrics(fitted, &printer).lineSpacing() * longest > pageHeight)
            fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    }
    painter.setFont(fitted);
    const QFontMetrics metrics(painter.font(), &printer);
    const int lineHeight = metrics.lineSpacing();

    bool firstPage = true;
    for (const QStringList &section : layout.sections) {
        // A form feed between sections; a list without pages runs on.
        if (!firstPage && !printer.newPage())
            throw VelmoraError(u"Der Drucker kann keine neue Seite beginnen."_s);
        firstPage = false;
        int y = metrics.ascent();
        for (const QString &line : section) {
            if (y + metrics.descent() > pageHeight) {
                if (!printer.newPage())
                    throw VelmoraError(u"Der Drucker kann keine neue Seite beginnen."_s);
                y = metrics.ascent();
            }
            painter.drawText(0, y, line);
            y += lineHeight;
        }
    }
    if (!painter.end())
        throw VelmoraError(u"Der Druckauftrag kann nicht abgeschlossen werden."_s);
    ShowMsg(finished, u"i"_s);
}
