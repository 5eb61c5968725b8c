#include "foundation/error.h"
#include "foundation/widgets/printlines.h"

#include "qtprinters.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(PrintLines, PdfShowsHeaderAndLinesInOrder)
{
    ScriptedInteraction scripted;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"druck.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    QStringList lines;
    for (int i = 1; i <= 75; ++i)
        lines.append(u"Artikel %1 Müller"_s.arg(i, 3, 10, QLatin1Char('0')));
    PrintLines(printer, lines, u"Liste Seite #p"_s, u"C"_s, 2, 10);

    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    const int firstHeader = text.indexOf("Liste Seite 1"_L1);
    const int secondHeader = text.indexOf("Liste Seite 2"_L1);
    EXPECT_GE(firstHeader, 0);
    EXPECT_GT(secondHeader, firstHeader);
    EXPECT_TRUE(text.contains("----------"_L1));
    int previous = firstHeader;
    for (int i = 1; i <= 75; ++i) {
        const int at = text.indexOf(u"Artikel %1 Müller"_s.arg(i, 3, 10, QLatin1Char('0')));
        EXPECT_GT(at, previous) << i;
        previous = at;
        if (i == 70) {
            EXPECT_LT(at, secondHeader);
        }
    }
    // The form feed put the second header on a page of its own.
    EXPECT_EQ(text.left(secondHeader).count(u'\f'), 1);
    EXPECT_EQ(scripted.lastText(), u"Druck beendet"_s);
    EXPECT_EQ(scripted.messages.first().type, Interaction::DialogType::Information);
}

// The printer's own font is a 10 point fixed one, too tall for 70 lines and
// a header on a sheet: every sheet still starts with its header.
TEST(PrintLines, EveryPageFitsOneSheetWithItsHeader)
{
    ScriptedInteraction scripted;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"druck.pdf"_s);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QStringList lines;
    for (int i = 1; i <= 140; ++i)
        lines.append(u"Zeile %1"_s.arg(i, 3, 10, QLatin1Char('0')));
    PrintLines(printer, lines, u"Kopf #p"_s, QString(), 0, 10);

    const QStringList sheets = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), 2);
    for (int page = 0; page < 2; ++page) {
        EXPECT_TRUE(sheets.at(page).contains(u"Kopf %1"_s.arg(page + 1))) << page;
        EXPECT_TRUE(sheets.at(page).contains(u"Zeile %1"_s.arg(page * 70 + 1, 3, 10, QLatin1Char('0'))));
        EXPECT_TRUE(sheets.at(page).contains(u"Zeile %1"_s.arg(page * 70 + 70, 3, 10, QLatin1Char('0'))));
    }
}

TEST(PrintLines, FailingPrinterRaisesWithoutClosingMessage)
{
    ScriptedInteraction scripted;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(u"/proc/velmora/druck.pdf"_s);
    EXPECT_THROW(PrintLines(printer, {u"x"_s}, QString(), QString(), 0, 0), VelmoraError);
    EXPECT_TRUE(scripted.messages.isEmpty());
}

TEST(PrintLines, CancelledPrintDialogPrintsNothing)
{
    ScriptedInteraction scripted;
    PrintLines({u"x"_s}, QString(), QString(), 0, 0);
    EXPECT_EQ(scripted.printDialogs, 1);
    EXPECT_TRUE(scripted.messages.isEmpty());
}
