#include "commandlinerun.h"
#include "pdfwords.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// An address database in a real SQLite file with addresses numbered from 1.
class Addresses
{
public:
    Addresses()
    {
        EXPECT_EQ(run({u"create"_s, file(), u"--schema"_s, u"address"_s}).exitCode, 0);
    }

    QString file() const { return m_dir.filePath(u"Address.mdb"_s); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    void add(const QStringList &values)
    {
        ++m_count;
        QStringList quoted;
        for (const QString &value : values)
            quoted.append(u'\'' + QString(value).replace(u'\'', u"''"_s) + u'\'');
        const ToolRun result = run({u"sql"_s, file(),
                                    u"insert into Address (Id, AddrId, Company, Title, Firstname, Name, Address2, Zip, City, Country) "
                                    "values (%1, '%1', %2)"_s.arg(m_count).arg(quoted.join(u", "_s))});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

// The words of page that read text.
QList<PdfWord> wordsOf(const QList<PdfWord> &words, int page, const QString &text)
{
    QList<PdfWord> found;
    for (const PdfWord &word : words) {
        if (word.page == page && word.text == text)
            found.append(word);
    }
    return found;
}

// DIN 5008 form B: the address zone below the remarks, 20 to 105 mm from
// the left, 62.7 to 90 mm from the top.
const QRectF AddressZone(QPointF(20, 62.7), QPointF(105, 90));

TEST(LetterPdf, EveryAddressLineLiesInTheWindowOfItsOwnPage)
{
    Addresses book;
    // A tall letterhead must not push the address out of the window.
    QImage logo(200, 400, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    ASSERT_EQ(run({u"sql"_s, book.file(), u"create table Company (Id integer, Name varchar(30), Description varchar(30), Header blob)"_s}).exitCode, 0);
    ASSERT_EQ(run({u"sql"_s, book.file(), u"insert into Company values (1, 'Velmora GmbH', 'Verlag', X'%1')"_s.arg(QString::fromLatin1(png.toHex()))}).exitCode, 0);
    book.add({{}, u"Frau"_s, u"Anna"_s, u"Müller"_s, u"Bahnhofstrasse 1"_s, u"3011"_s, u"Bern"_s, u"Schweiz"_s});
    book.add({u"Brunner AG"_s, u"Herr"_s, u"Urs"_s, u"Brunner"_s, u"Industriestrasse 9"_s, u"6003"_s, u"Luzern"_s, {}});
    book.add({{}, u"Frau"_s, u"Eva"_s, u"Schulz"_s, u"Hauptstraße 5"_s, u"10115"_s, u"Berlin"_s, u"Deutschland"_s});
    const QString pdf = book.path(u"briefe.pdf"_s);
    const ToolRun result = run({u"letter"_s, book.file(), pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.trimmed(), u"3"_s);

    const QList<PdfWord> words = ReadPdfWords(pdf);
    ASSERT_EQ(PdfPageCount(words), 3);
    const QStringList addressWords[] = {
        {u"Frau"_s, u"Müller"_s, u"Bahnhofstrasse"_s, u"3011"_s, u"Bern"_s},
        {u"Brunner"_s, u"AG"_s, u"Industriestrasse"_s, u"6003"_s, u"Luzern"_s},
        {u"Schulz"_s, u"Hauptstraße"_s, u"10115"_s, u"Berlin"_s, u"DEUTSCHLAND"_s},
    };
    const QString salutations[] = {u"Müller,"_s, u"Brunner,"_s, u"Schulz,"_s};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        double addressBottom = 0;
        for (const QString &text : addressWords[page]) {
            const QList<PdfWord> found = wordsOf(words, page, text);
            ASSERT_FALSE(found.isEmpty()) << text.toStdString();
            EXPECT_TRUE(AddressZone.contains(found.first().box)) << text.toStdString();
            addressBottom = qMax(addressBottom, found.first().box.bottom());
        }
        // The date, right-aligned below the window, then the salutation.
        const QList<PdfWord> year = wordsOf(words, page, QString::number(QDate::currentDate().year()));
        ASSERT_EQ(year.size(), 1);
        EXPECT_GT(year.first().box.top(), AddressZone.bottom());
        EXPECT_NEAR(year.first().box.right(), 210 - 20, 2);
        const QList<PdfWord> salutation = wordsOf(words, page, salutations[page]);
        ASSERT_FALSE(salutation.isEmpty());
        EXPECT_GT(salutation.first().box.top(), year.first().box.bottom());
        EXPECT_NEAR(wordsOf(words, page, u"Sehr"_s).first().box.left(), 25, 1);
        EXPECT_LT(addressBottom, 90);
        // The return line above the address, in the remarks zone.
        const QList<PdfWord> sender = wordsOf(words, page, u"Velmora"_s);
        ASSERT_FALSE(sender.isEmpty());
        EXPECT_GE(sender.first().box.top(), 45);
        EXPECT_LE(sender.first().box.bottom(), 62.7);
    }
}

TEST(LetterPdf, AnUnknownPlaceholderIsNamedAndStays)
{
    Addresses book;
    book.add({{}, u"Herr"_s, u"Max"_s, u"Keller"_s, u"Gasse 3"_s, u"7000"_s, u"Chur"_s, {}});
    const QString templateFile = book.path(u"vorlage.rtf"_s);
    QFile file(templateFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi\\ansicpg1252 \\'abBriefanrede\\'bb \\'abKundennummer\\'bb\\par}");
    file.close();
    const QString rtf = book.path(u"brief.rtf"_s);
    const ToolRun result = run({u"letter"_s, book.file(), rtf, u"--template"_s, templateFile});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u"«Kundennummer»"_s)) << result.err.toStdString();
    QFile written(rtf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.contains("Sehr geehrter Herr Keller,")) << text.constData();
    EXPECT_TRUE(text.contains("Kundennummer"));
}

TEST(LabelPdf, EachAddressLiesInsideItsOwnLabel)
{
    Addresses book;
    for (int i = 1; i <= 20; ++i)
        book.add({{}, u"Herr"_s, u"Vorname%1"_s.arg(i), u"Name%1"_s.arg(i), u"Strasse %1"_s.arg(i), u"3000"_s, u"Bern"_s, {}});
    book.add({u"Eine Firma mit einem wirklich sehr langen Namen, die nicht auf eine Etikette passt"_s, {}, {}, u"Name21"_s,
              u"Weg 1"_s, u"3000"_s, u"Bern"_s, {}});
    const struct
    {
        const char *sheet;
        int start;
        double width, height, top, left, pitchX, pitchY;
        int columns, perSheet;
    } sheets[] = {
        {"3474", 5, 70, 37, 0.5, 0, 70, 37, 3, 24},
        {"L7163", 10, 99.1, 38.1, 15.1, 4.65, 101.6, 38.1, 2, 14},
    };
    for (const auto &sheet : sheets) {
        SCOPED_TRACE(sheet.sheet);
        const QString pdf = book.path(u"etiketten-%1.pdf"_s.arg(QString::fromLatin1(sheet.sheet)));
        const ToolRun result = run({u"labels"_s, book.file(), pdf, u"--sheet"_s, QString::fromLatin1(sheet.sheet),
                                    u"--start"_s, QString::number(sheet.start)});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QList<PdfWord> words = ReadPdfWords(pdf);
        for (int i = 1; i <= 21; ++i) {
            const int slot = sheet.start - 1 + i - 1;
            const int page = slot / sheet.perSheet;
            const int onSheet = slot % sheet.perSheet;
            const QRectF label(sheet.left + (onSheet % sheet.columns) * sheet.pitchX,
                               sheet.top + (onSheet / sheet.columns) * sheet.pitchY, sheet.width, sheet.height);
            const QList<PdfWord> name = wordsOf(words, page, u"Name%1"_s.arg(i));
            ASSERT_EQ(name.size(), 1) << i;
            EXPECT_TRUE(label.contains(name.first().box)) << i;
        }
        for (const PdfWord &word : words) {
            bool inside = false;
            for (int slot = 0; slot < sheet.perSheet && !inside; ++slot) {
                const QRectF label(sheet.left + (slot % sheet.columns) * sheet.pitchX,
                                   sheet.top + (slot / sheet.columns) * sheet.pitchY, sheet.width, sheet.height);
                inside = label.contains(word.box);
            }
            EXPECT_TRUE(inside) << word.text.toStdString();
        }
    }
    EXPECT_EQ(run({u"labels"_s, book.file(), book.path(u"x.pdf"_s), u"--sheet"_s, u"1234"_s}).exitCode, 2);
    EXPECT_EQ(run({u"labels"_s, book.file(), book.path(u"x.pdf"_s), u"--sheet"_s, u"3474"_s, u"--start"_s, u"25"_s}).exitCode, 2);
}

} // namespace
