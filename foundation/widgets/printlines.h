#pragma once

#include <QString>
#include <QStringList>

class QFont;
class QPrinter;

// Prints a text list as plain text lines (layout: LayoutPrintLines) and then
// shows "Druck beendet". font: "A" Arial, "C" Courier New, "T" Times (any
// case), another text a font name, empty the printer's fixed font; named
// fonts print at 9 points. With pages (ruleWidth above 0) the font shrinks
// where a page and its header would not fit one sheet. The print dialog
// chooses the printer; cancelling it prints nothing.
void PrintLines(const QStringList &lines, const QString &header, const QString &font, int indent,
                int ruleWidth);
// The same on a printer already set up. Raises VelmoraError when the printer
// cannot print; the closing message is not shown then.
void PrintLines(QPrinter &printer, const QStringList &lines, const QString &header,
                const QString &font, int indent, int ruleWidth);
// The same in a font of the caller's, as a text box shows it, closing with
// the information finished.
void PrintLines(QPrinter &printer, const QStringList &lines, const QString &header,
                const QFont &font, int indent, int ruleWidth,
                const QString &finished = QStringLiteral("Druck beendet"));
