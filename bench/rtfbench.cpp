// Reading and writing RTF, set against LibreOffice converting the same file.
//
//   rtf_bench
//
// Figures: seconds (the best of three runs) and the ratio to LibreOffice's
// conversion without its start-up (goals: reading below 0.1, writing below
// half the reading time); then documents of many empty paragraphs and many
// table rows at two sizes each, whose time and memory must grow linearly.

#include "benchsupport.h"

#include "formats/rtf/pagesetup.h"
#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfwriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cstdio>
#include <malloc.h>

namespace {

constexpr int Runs = 3;
constexpr qsizetype TargetBytes = 1500 * 1024;

QTextCharFormat someFormat(QRandomGenerator &random)
{
    static const char *const families[] = {"Arial", "Times New Roman", "Courier New"};
    QTextCharFormat format;
    format.setFontFamilies({QString::fromLatin1(families[random.bounded(3)])});
    format.setFontPointSize(8 + random.bounded(10));
    format.setFontWeight(random.bounded(4) == 0 ? QFont::Bold : QFont::Normal);
    format.setFontItalic(random.bounded(5) == 0);
    format.setFontUnderline(random.bounded(8) == 0);
    if (random.bounded(6) == 0)
        format.setForeground(QColor(random.bounded(256), 0, 0));
    return format;
}

QString someWords(QRandomGenerator &random)
{
    static const char *const words[] = {"Rechnung", "über", "Straße", "Grüße", "Angebot", "und",
                                        "der", "Kunde", "Lieferung", "€", "Menge", "Preis"};
    QString text;
    for (int i = random.bounded(3, 12); i > 0; --i)
        text += QString::fromUtf8(words[random.bounded(12)]) + u' ';
    return text;
}

// Letters as an office writes them: formatted paragraphs, lists now and
// then, a table of items every twenty paragraphs, on an A4 page.
QByteArray letterDocument()
{
    QRandomGenerator random(1852);
    QTextDocument document;
    QTextCursor cursor(&document);
    PageSetup page;
    page.paperWidth = 11906;
    page.paperHeight = 16838;
    page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = 1134;
    PageSetup::store(&document, page);
    for (int paragraph = 0;; ++paragraph) {
        if (paragraph % 500 == 499 && RtfWriter::write(document).size() >= TargetBytes)
            break;
        cursor.insertBlock();
        if (paragraph % 20 == 10) {
            QTextTable *table = cursor.insertTable(6, 3);
            for (int cell = 0; cell < 18; ++cell)
                table->cellAt(cell / 3, cell % 3).firstCursorPosition().insertText(someWords(random),
                                                                                  someFormat(random));
            cursor.setPosition(table->lastPosition() + 1);
            continue;
        }
        if (paragraph % 20 == 15) {
            QTextListFormat list;
            list.setStyle(random.bounded(2) ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
            cursor.createList(list);
        }
        for (int run = random.bounded(1, 6); run > 0; --run)
            cursor.insertText(someWords(random), someFormat(random));
    }
    return RtfWriter::write(document);
}

bool save(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// LibreOffice converting file into format, in its own profile folder.
void convert(const QString &soffice, const QString &profile, const QString &file, const char *format,
             const QString &folder)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QString::fromLatin1(format), QStringLiteral("--outdir"), folder, file});
    process.waitForFinished(-1);
}

double readSeconds(const QByteArray &rtf)
{
    return bestOf(Runs, [] {}, [&] {
        QTextDocument document;
        RtfReader().read(rtf, &document);
    });
}

// Heap in use, which unlike the resident size does not hide what freed
// memory is reused for.
long heapKiB()
{
    return long(mallinfo2().uordblks / 1024);
}

// The heap a read document holds.
long documentKiB(const QByteArray &rtf)
{
    const long before = heapKiB();
    QTextDocument document;
    RtfReader().read(rtf, &document);
    return heapKiB() - before;
}

// Time and memory of reading a document and one of half its size.
void printGrowth(const char *what, const QByteArray &rtf, const QByteArray &half)
{
    const double seconds = readSeconds(rtf);
    const double halfSeconds = readSeconds(half);
    const long kib = documentKiB(rtf);
    const long halfKiB = documentKiB(half);
    std::printf("%s %10.3f s %10ld KiB   x%.2f time, x%.2f memory of half the size\n",
                benchLabel(what).constData(), seconds, kib, seconds / halfSeconds,
                halfKiB > 0 ? double(kib) / halfKiB : 0.0);
}

QByteArray emptyParagraphs(int count)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < count; ++i)
        rtf += "\\par ";
    return rtf + '}';
}

QByteArray tableRows(int count)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < count; ++i) {
        rtf += "\\trowd\\trgaph108\\clbrdrb\\brdrs\\brdrw10\\cellx2000\\cellx4000\\cellx6000"
               "\\pard\\intbl Zeile " + QByteArray::number(i) + "\\cell Bonn\\cell 0228\\cell\\row\r\n";
    }
    return rtf + "\\pard danach\\par}";
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir work;
    const auto path = [&work](const char *name) { return work.filePath(QString::fromLatin1(name)); };

    const QByteArray ours = letterDocument();
    save(path("letter.rtf"), ours);
    save(path("tiny.rtf"), "{\\rtf1 x}");
    std::printf("%s %10.1f KiB\n", benchLabel("document (our writer)").constData(), ours.size() / 1024.0);

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    double office = 0;
    QByteArray theirs;
    if (!soffice.isEmpty()) {
        const QString profile = path("profile");
        const QString out = path("out");
        convert(soffice, profile, path("tiny.rtf"), "odt", out);   // creates the profile
        const double startUp = bestOf(Runs, [] {}, [&] { convert(soffice, profile, path("tiny.rtf"), "odt", out); });
        const double whole = bestOf(Runs, [] {}, [&] { convert(soffice, profile, path("letter.rtf"), "odt", out); });
        office = qMax(0.001, whole - startUp);
        printFigure("LibreOffice start-up", startUp, 0);
        printFigure("LibreOffice conversion to .odt", office, 0);
        // The same document as LibreOffice writes it, control words and all.
        convert(soffice, profile, work.filePath(QStringLiteral("out/letter.odt")), "rtf", path("lo"));
        QFile file(work.filePath(QStringLiteral("lo/letter.rtf")));
        if (file.open(QIODevice::ReadOnly))
            theirs = file.readAll();
    }

    QTextDocument document;
    RtfReader().read(ours, &document);
    const double reading = readSeconds(ours);
    printFigure("reading (goal below 0.1)", reading, office);
    const double writing = bestOf(Runs, [] {}, [&] { RtfWriter::write(document); });
    printFigure("writing (goal below 0.5 of reading)", writing, reading);
    std::printf("%s %10.3f\n", benchLabel("  writing against LibreOffice").constData(),
                office > 0 ? writing / office : 0.0);
    if (!theirs.isEmpty()) {
        std::printf("%s %10.1f KiB\n", benchLabel("document (LibreOffice's writer)").constData(),
                    theirs.size() / 1024.0);
        printFigure("reading LibreOffice's file", readSeconds(theirs), office);
    } else {
        std::printf("  (no LibreOffice: soffice is not installed, so no ratio)\n");
    }

    std::printf("\n");
    printGrowth("100,000 empty paragraphs", emptyParagraphs(100000), emptyParagraphs(50000));
    printGrowth("10,000 table rows", tableRows(10000), tableRows(5000));
    return 0;
}
