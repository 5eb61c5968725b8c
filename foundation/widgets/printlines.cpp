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
    const PrintLayout layout = LayoutPrintLines(lines, header, indent, ruleWidth);
    printer.setDocName(ApplicationTitle());
    QPainter painter;
    if (!painter.begin(&printer))
        throw VelmoraError(u"Der Drucker kann nicht drucken."_s);
    painter.setFont(printFont(font));
    const QFontMetrics metrics(painter.font(), &printer);
    const int lineHeight = metrics.lineSpacing();
    const int pageHeight = painter.viewport().height();

    bool firstPage = true;
    for (const QStringList &section : layout.sections) {
        // A form feed between sections; long sections run on to new pages.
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
    ShowMsg(u"Druck beendet"_s, u"i"_s);
}
