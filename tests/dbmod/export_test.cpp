#include "backends.h"
#include "exporttables.h"
#include "scriptedinteraction.h"

#include "database/dbmod/exportfile.h"
#include "database/dbmod/exportlines.h"
#include "foundation/error.h"
#include "foundation/textfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

class ExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_table = makeMixedTable();
        appendMixed(*m_table, u"Müller"_s, 12.5, u"erste Zeile\r\nzweite Zeile"_s);
        appendMixed(*m_table, u"Bauer"_s, 3, QString(), QByteArray("AB"));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString exported(const QString &name, const QString &fields = QString(), const QString &sep = QString())
    {
        const int written = DBExportFile(m_table.get(), path(name), fields, sep, 0);
        EXPECT_EQ(written, 2) << name.toStdString();
        return DecodeText(readAll(path(name)));
    }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
    std::unique_ptr<MemTable> m_table;
};

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(static_cast<char>(value));
    return result;
}

// The cells of an xls file written by this suite: [row, column, text or number].
struct Cell
{
    int row;
    int column;
    QString text;
    double number;
    bool isNumber;
};

QList<Cell> readCells(const QByteArray &file, bool *wellFormed)
{
    QList<Cell> cells;
    *wellFormed = false;
    qsizetype at = 0;
    while (at + 4 <= file.size()) {
        const int type = qFromLittleEndian<quint16>(file.constData() + at);
        const int length = qFromLittleEndian<quint16>(file.constData() + at + 2);
        const char *body = file.constData() + at + 4;
        if (at + 4 + length > file.size())
            return cells;
        if (type == 0x000A) {
            *wellFormed = at + 4 == file.size();
            return cells;
        }
        const int row = qFromLittleEndian<quint16>(body);
        const int column = qFromLittleEndian<quint16>(body + 2);
        if (type == 0x0204) {
            const int n = qFromLittleEndian<quint16>(body + 6);
            cells.append({row, column, DecodeWindows1252(QByteArray(body + 8, n)), 0, false});
        } else if (type == 0x0203) {
            double number = 0;
            quint64 bits = qFromLittleEndian<quint64>(body + 6);
            std::memcpy(&number, &bits, sizeof number);
            cells.append({row, column, QString(), number, true});
        }
        at += 4 + length;
    }
    return cells;
}

} // namespace

TEST_F(ExportTest, XlsFileHasTheBiffRecordsByteForByte)
{
    m_table->last();
    m_table->remove();
    ASSERT_EQ(DBExportFile(m_table.get(), path(u"t.xls"_s), u"Name,Amount"_s, QString(), 0), 1);
    const QByteArray expected = bytes({
        0x09, 0x08, 0x08, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00,          // BOF
        0x04, 0x02, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00,          // LABEL 0,0
        'N', 'a', 'm', 'e',
        0x04, 0x02, 0x0E, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x00,          // LABEL 0,1
        'A', 'm', 'o', 'u', 'n', 't',
        0x04, 0x02, 0x0E, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00,          // LABEL 1,0
        'M', 0xFC, 'l', 'l', 'e', 'r',
        0x03, 0x02, 0x0E, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00,                      // NUMBER 1,1
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x29, 0x40,                                  // 12.5
        0x0A, 0x00, 0x00, 0x00,                                                          // EOF
    });
    EXPECT_EQ(readAll(path(u"t.xls"_s)).toHex(' '), expected.toHex(' '));
}

TEST_F(ExportTest, XlsTextCellsKeepLineFeedsAndStopAt255Characters)
{
    m_table->first();
    m_table->edit();
    m_table->fieldByName(u"Name"_s)->setValue(QString(40, u'x'));
    m_table->fieldByName(u"Note"_s)->setValue(QString(QString(300, u'n') + u"\r\nEnde"_s));
    m_table->fieldByName(u"Active"_s)->setValue(true);
    m_table->post();
    ASSERT_EQ(DBExportXls(m_table.get(), path(u"t.xls"_s), u"Note,Id,Born,Active"_s, 0), 2);
    bool wellFormed = false;
    const QList<Cell> cells = readCells(readAll(path(u"t.xls"_s)), &wellFormed);
    ASSERT_TRUE(wellFormed);
    ASSERT_EQ(cells.size(), 12);
    EXPECT_EQ(cells.at(4).text, QString(255, u'n'));
    EXPECT_TRUE(cells.at(5).isNumber);   // auto-increment
    EXPECT_EQ(cells.at(5).number, 1);
    EXPECT_EQ(cells.at(9).number, 2);
    EXPECT_FALSE(cells.at(6).isNumber);  // null date: an empty text
    EXPECT_EQ(cells.at(6).text, QString());
    EXPECT_EQ(cells.at(7).text, u"True"_s);

    m_table->first();
    m_table->edit();
    m_table->fieldByName(u"Note"_s)->setValue(u"a\r\nb"_s);
    m_table->post();
    DBExportXls(m_table.get(), path(u"t.xls"_s), u"Note"_s, 0);
    EXPECT_EQ(readCells(readAll(path(u"t.xls"_s)), &wellFormed).at(1).text, u"a\nb"_s);
}

// The format holds 255 one-byte characters a cell: what it changes, the
// user is told, with the format that keeps it.
TEST_F(ExportTest, XlsSaysHowManyTextsItCouldNotHoldWhole)
{
    for (const QString &note : {u"Zürich"_s, QString(300, u'x'), u"Łódź"_s}) {
        m_table->append();
        m_table->fieldByName(u"Note"_s)->setValue(note);
        m_table->post();
    }
    m_ui.messages.clear();
    DBExportXls(m_table.get(), path(u"t.xls"_s), u"Note"_s, 0);
    ASSERT_EQ(m_ui.messages.size(), 1);
    EXPECT_EQ(m_ui.messages.first().type, Interaction::DialogType::Warning);
    EXPECT_TRUE(m_ui.lastText().startsWith(u"2 Texte passen nicht ganz in eine xls-Datei"_s))
        << m_ui.lastText().toStdString();
    EXPECT_TRUE(m_ui.lastText().contains(u".xlsx"_s));

    m_table->last();
    m_table->remove();
    m_table->last();
    m_table->remove();
    m_ui.messages.clear();
    DBExportXls(m_table.get(), path(u"t.xls"_s), u"Note"_s, 0);
    EXPECT_TRUE(m_ui.messages.isEmpty()) << m_ui.lastText().toStdString();
}

TEST_F(ExportTest, XlsStopsAtTheLastRowAndSaysSo)
{
    MemTable big;
    big.addFieldDef(u"N"_s, FieldType::Integer);
    big.createDataSet();
    const int records = 65535 + 10;
    for (int i = 1; i <= records; ++i) {
        big.append();
        big.field(0)->setValue(i);
        big.post();
    }
    EXPECT_EQ(DBExportXls(&big, path(u"big.xls"_s), QString(), 0), 65535);
    bool wellFormed = false;
    const QList<Cell> cells = readCells(readAll(path(u"big.xls"_s)), &wellFormed);
    ASSERT_TRUE(wellFormed);
    ASSERT_EQ(cells.size(), 65536);
    EXPECT_EQ(cells.last().row, 65535);
    EXPECT_EQ(cells.last().number, 65535);
    ASSERT_EQ(m_ui.messages.size(), 1);
    EXPECT_EQ(m_ui.messages.first().type, Interaction::DialogType::Warning);
    EXPECT_TRUE(m_ui.lastText().contains(u"65535"_s)) << m_ui.lastText().toStdString();
}

TEST_F(ExportTest, ExtensionChoosesFormatAndSeparator)
{
    struct Case
    {
        const char *file;
        const char *sep;
        const char *header;
    } cases[] = {
        {"a.csv", "", "Name;Amount"},
        {"a.CSV", "", "Name;Amount"},
        {"a.txt", "", "Name\tAmount"},
        {"a.csv", "\t", "Name\tAmount"},   // the navigator passes a tab
        {"a.html", "", "Name\tAmount"},    // not an HTML page
        {"a", "", "Name\tAmount"},
        {"a.dat", "|", "Name|Amount"},
    };
    for (const Case &c : cases) {
        const QStringList lines = exported(QString::fromUtf8(c.file), u"Name,Amount"_s, QString::fromUtf8(c.sep))
                                      .split(u"\r\n"_s);
        EXPECT_EQ(lines.value(0), QString::fromUtf8(c.header)) << c.file;
        const QString sep = QString::fromUtf8(c.header).mid(4, 1);
        EXPECT_EQ(lines.value(1), u"Müller"_s + sep + u"12,50"_s) << c.file;
        EXPECT_EQ(lines.value(3), QString()) << c.file;
        EXPECT_EQ(lines.size(), 4) << c.file;
    }
    EXPECT_TRUE(exported(u"a.htm"_s).startsWith(u"<html>\r\n"_s));
    EXPECT_TRUE(exported(u"a.xml"_s).startsWith(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"_s));
    EXPECT_EQ(DBExportFile(m_table.get(), QString(), QString(), QString(), 0), 0);
}

TEST_F(ExportTest, MemoLineBreaksInEachFormat)
{
    const QString fields = u"Name,Note"_s;
    EXPECT_TRUE(exported(u"m.csv"_s, fields).contains(u"Müller;erste Zeile|zweite Zeile\r\n"_s));
    LineBreakMark() = u"<br>"_s;
    EXPECT_TRUE(exported(u"m.csv"_s, fields).contains(u"Müller;erste Zeile<br>zweite Zeile\r\n"_s));
    LineBreakMark() = u"|"_s;
    EXPECT_TRUE(exported(u"m.htm"_s, fields).contains(u"  <td class=\"td_m\">erste&nbsp;Zeile<br>zweite&nbsp;Zeile</td>\r\n"_s));
    EXPECT_TRUE(exported(u"m.xml"_s, fields).contains(u"  <Note class=\"td_m\">erste Zeile\r\nzweite Zeile</Note>"_s));

    // Memo texts typed on this system break lines with LF alone: the mark
    // stands for CR LF, so such a memo keeps its LF, in quotes.
    m_table->first();
    m_table->edit();
    m_table->fieldByName(u"Note"_s)->setValue(u"eins\nzwei"_s);
    m_table->post();
    EXPECT_TRUE(exported(u"m.csv"_s, fields).contains(u"Müller;\"eins\nzwei\"\r\n"_s));
}

TEST_F(ExportTest, ArrowEntriesGiveCaptionsButXmlKeepsTheFieldName)
{
    const QString fields = u"Name->Nachname,Amount"_s;
    EXPECT_TRUE(exported(u"c.csv"_s, fields).startsWith(u"Nachname;Amount\r\n"_s));
    const QString xml = exported(u"c.xml"_s, fields);
    EXPECT_TRUE(xml.contains(u"  <th class=\"th_s\">Nachname</th>\r\n"_s));
    EXPECT_TRUE(xml.contains(u"  <Name class=\"td_s\">Müller</Name>\r\n"_s));
    EXPECT_TRUE(xml.contains(u"  <Amount class=\"td_n\">12,50</Amount>\r\n"_s));
    EXPECT_TRUE(exported(u"c.htm"_s, fields).contains(u"  <th class=\"th_s\">Nachname</th>\r\n"_s));
    bool wellFormed = false;
    DBExportFile(m_table.get(), path(u"c.xls"_s), fields, QString(), 0);
    EXPECT_EQ(readCells(readAll(path(u"c.xls"_s)), &wellFormed).first().text, u"Nachname"_s);
}

TEST_F(ExportTest, HtmlPageLayoutAndTitleRule)
{
    m_table->setObjectName(u"aAddress"_s);
    QStringList lines = exported(u"page.htm"_s, u"Name,Picture"_s).split(u"\r\n"_s);
    ASSERT_GE(lines.size(), 28);
    EXPECT_TRUE(lines.at(1).startsWith(u"<!-- "_s) && lines.at(1).endsWith(u" -->"_s));
    lines[1] = u"stamp"_s;
    lines[lines.size() - 4] = u"date"_s;
    const QStringList expected = {
        u"<html>"_s, u"stamp"_s, u"<head>"_s, u"<title>Tabelle</title>"_s, u"<style>"_s, u"<!--"_s,
        u".td_n {text-align: right}"_s, u".td_b {text-align: center}"_s, u"-->"_s, u"</style>"_s, u"</head>"_s,
        u"<body>"_s, u"<h1>Address</h1>"_s,
        u"<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" bordercolor=\"#C0C0C0\" width=\"100%\">"_s,
        u" <tr>"_s, u"  <th class=\"th_s\">Name</th>"_s, u"  <th class=\"th_x\">Picture</th>"_s, u" </tr>"_s,
        u" <tr>"_s, u"  <td class=\"td_s\">M&uuml;ller</td>"_s, u"  <td class=\"td_x\">&nbsp;</td>"_s, u" </tr>"_s,
        u" <tr>"_s, u"  <td class=\"td_s\">Bauer</td>"_s, u"  <td class=\"td_x\">0x4142</td>"_s, u" </tr>"_s,
        u"</table>"_s, u"date"_s, u"</body>"_s, u"</html>"_s, QString()};
    EXPECT_EQ(lines, expected);

    struct Case
    {
        const char *objectName;
        const char *title;
    } cases[] = {{"aAddress", "Address"}, {"tblArticle", "Article"}, {"address", "page"}, {"", "page"},
                 {"Address", "Address"}};
    for (const Case &c : cases) {
        m_table->setObjectName(QString::fromUtf8(c.objectName));
        EXPECT_EQ(ExportTitle(m_table.get(), path(u"page.htm"_s)), QString::fromUtf8(c.title)) << c.objectName;
    }
}

TEST_F(ExportTest, XmlIsWellFormedWhateverTheValues)
{
    m_table->first();
    m_table->edit();
    m_table->fieldByName(u"Name"_s)->setValue(u"Meier & Söhne <AG>"_s);
    m_table->post();
    const QString xml = exported(u"x.xml"_s, u"Name->A&B"_s);
    EXPECT_TRUE(xml.contains(u"  <Name class=\"td_s\">Meier &amp; Söhne &lt;AG&gt;</Name>\r\n"_s));
    EXPECT_TRUE(xml.contains(u"  <th class=\"th_s\">A&amp;B</th>"_s));
    const QStringList lines = xml.split(u"\r\n"_s);
    EXPECT_EQ(lines.at(2), u" <table>"_s);
    EXPECT_EQ(lines.at(lines.size() - 2), u" </table>"_s);
}

TEST_F(ExportTest, CharactersOutsideWindows1252SwitchTheWholeFileToUtf8)
{
    EXPECT_EQ(readAll(path(u"none.csv"_s)), QByteArray());
    exported(u"ansi.csv"_s, u"Name"_s);
    EXPECT_TRUE(readAll(path(u"ansi.csv"_s)).contains("M\xFCller\r\n"));

    appendMixed(*m_table, u"Ωmega €"_s, 1, QString());
    ASSERT_EQ(DBExportFile(m_table.get(), path(u"u.xml"_s), u"Name"_s, QString(), 0), 3);
    const QByteArray utf8 = readAll(path(u"u.xml"_s));
    EXPECT_TRUE(utf8.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- "));
    EXPECT_TRUE(utf8.contains("M\xC3\xBCller"));
    EXPECT_TRUE(utf8.contains("\xCE\xA9mega \xE2\x82\xAC"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(ExportTest, AFailedExportLeavesTheOldFileAndNoTemporaryOne)
{
    FailingTable broken(4, 2);
    for (const char *name : {"old.csv", "old.xls", "old.xml", "old.htm"}) {
        const QString file = path(QString::fromUtf8(name));
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alt\r\n");
        old.close();
        EXPECT_THROW(DBExportFile(&broken, file, QString(), QString(), 0), DatabaseError) << name;
        EXPECT_EQ(readAll(file), QByteArray("alt\r\n")) << name;
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);

    const QString unwritable = path(u"folder.csv"_s);
    QDir().mkpath(unwritable);
    EXPECT_THROW(DBExportFile(m_table.get(), unwritable, QString(), QString(), 0), VelmoraError);
}

// A FIFO (or a device, as root) under the chosen name stays what it is; a
// link to a regular file has its target replaced and stays a link.
TEST_F(ExportTest, OnlyARegularFileIsReplaced)
{
    for (const char *name : {"pipe.csv", "pipe.xls", "pipe.xml", "pipe.htm", "pipe.xlsx"}) {
        const QString fifo = path(QString::fromUtf8(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << name;
        EXPECT_THROW(DBExportFile(m_table.get(), fifo, QString(), QString(), 0), VelmoraError) << name;
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &after), 0) << name;
        EXPECT_TRUE(S_ISFIFO(after.st_mode)) << name;
        const QString link = path(u"link-"_s + QString::fromUtf8(name));
        ASSERT_TRUE(QFile::link(fifo, link));
        EXPECT_THROW(DBExportFile(m_table.get(), link, QString(), QString(), 0), VelmoraError) << name;
        ::lstat(QFile::encodeName(fifo).constData(), &after);
        EXPECT_TRUE(S_ISFIFO(after.st_mode)) << name;
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 10)
        << "no temporary file left";

    const QString target = path(u"ziel.csv"_s);
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("alt\r\n");
    old.close();
    ASSERT_TRUE(QFile::link(target, path(u"verweis.csv"_s)));
    EXPECT_EQ(DBExportFile(m_table.get(), path(u"verweis.csv"_s), u"Name"_s, QString(), 0), 2);
    EXPECT_TRUE(QFileInfo(path(u"verweis.csv"_s)).isSymLink());
    EXPECT_TRUE(DecodeText(readAll(target)).startsWith(u"Name\r\nMüller"_s));
}

TEST_F(ExportTest, LinesCountsAndTheRecordReturnedTo)
{
    QStringList lines{u"vorher"_s};
    m_table->last();
    EXPECT_EQ(DBExportLines(m_table.get(), lines, u"Name,Amount,Picture"_s, u"\t"_s, 0, true), 2);
    EXPECT_EQ(lines, (QStringList{u"Name\tAmount\tPicture"_s, u"Müller\t12,50\t"_s, u"Bauer\t3,00\t0x4142"_s}));
    EXPECT_EQ(m_table->recNo(), 2);

    m_table->first();
    EXPECT_EQ(DBExportLines(m_table.get(), lines, u"Name"_s, u";"_s, 1, false), 1);
    EXPECT_EQ(lines, QStringList{u"Müller"_s});
    m_table->last();
    EXPECT_EQ(DBExportLines(m_table.get(), lines, u"Name"_s, u";"_s, 5, false), 1);   // never past the last
    EXPECT_EQ(lines, QStringList{u"Bauer"_s});

    lines = QStringList{u"davor"_s};
    EXPECT_EQ(DBExportHtmlTable(m_table.get(), lines, u"Name"_s, 0), 2);
    EXPECT_EQ(lines.first(), u"davor"_s);
    EXPECT_EQ(lines.last(), u"</table>"_s);

    MemTable closed;
    EXPECT_EQ(DBExportLines(&closed, lines, QString(), u";"_s, 0, true), 0);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(ExportTest, EveryFileFormatReturnsToTheRecordItWasOn)
{
    for (const char *name : {"r.csv", "r.txt", "r.htm", "r.xml", "r.xls", "r.xlsx"}) {
        m_table->first();
        EXPECT_EQ(DBExportFile(m_table.get(), path(QLatin1String(name)), u"Name"_s, QString(), 0), 2) << name;
        EXPECT_EQ(m_table->recNo(), 1) << name;
        EXPECT_FALSE(m_table->eof()) << name;
    }
}

TEST_F(ExportTest, TableWritersCloseTheirTableOnAnError)
{
    FailingTable broken(3, 1);
    QStringList lines;
    EXPECT_THROW(DBExportHtmlTable(&broken, lines, QString(), 0), DatabaseError);
    EXPECT_EQ(lines.last(), u"</table>"_s);
    lines.clear();
    EXPECT_THROW(DBExportXmlTable(&broken, lines, QString(), 0), DatabaseError);
    EXPECT_EQ(lines.last(), u" </table>"_s);
}

TEST_F(ExportTest, RecordSheetLabelsRulesAndCutLines)
{
    m_table->first();
    m_table->edit();
    const QString longLine = QString(76, u'a') + QString(24, u'b');
    m_table->fieldByName(u"Note"_s)->setValue(QString(longLine + u"\r\nkurz"_s));
    m_table->post();

    const auto label = [](const char *name) -> QString {
        const QString text = QString::fromUtf8(name) + u':';
        return text + QString(14 - text.size(), u' ');
    };
    QStringList lines;
    DBRecordSheet(m_table.get(), lines, u"Name,Note,Born,Bezeichnung_lang"_s, 0, 90);
    const QString rule(90, u'-');
    const QStringList expected = {rule,
                                  label("Name") + u"Müller"_s,
                                  label("Note") + QString(76, u'a'),
                                  QString(14, u' ') + QString(24, u'b'),
                                  QString(14, u' ') + u"kurz"_s,
                                  rule,
                                  label("Name") + u"Bauer"_s,
                                  rule};
    EXPECT_EQ(lines, expected);

    lines.clear();
    m_table->first();
    DBRecordSheet(m_table.get(), lines, u"Name"_s, 1, 90);
    EXPECT_EQ(lines, QStringList{label("Name") + u"Müller"_s});

    lines.clear();
    m_table->last();
    DBRecordSheet(m_table.get(), lines, u"Name,Picture"_s, -1, 20);
    EXPECT_EQ(lines, (QStringList{QString(20, u'-'), label("Name") + u"Bauer"_s, label("Picture") + u"0x4142"_s,
                                  QString(20, u'-')}));
}

TEST_F(ExportTest, TheUtf8SettingWritesUtf8AndSaysSoInTheXmlHeader)
{
    SetWriteEncoding(TextEncoding::Utf8);
    exported(u"u.xml"_s, u"Name"_s);
    exported(u"u.csv"_s, u"Name"_s);
    SetWriteEncoding(TextEncoding::Windows1252);
    EXPECT_TRUE(readAll(path(u"u.xml"_s)).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_EQ(readAll(path(u"u.csv"_s)), QByteArray("Name\r\nM\xC3\xBCller\r\nBauer\r\n"));
    // The spreadsheet format has one byte a character whatever the setting.
    SetWriteEncoding(TextEncoding::Utf8);
    DBExportFile(m_table.get(), path(u"u.xls"_s), u"Name"_s, QString(), 0);
    SetWriteEncoding(TextEncoding::Windows1252);
    EXPECT_TRUE(readAll(path(u"u.xls"_s)).contains("M\xFCller"));
}

// Exports of all records read them in one go; what they write must be what
// moving through the records writes, on every kind of dataset.
class ExportScanTest : public ::testing::TestWithParam<QString>
{
};

TEST_P(ExportScanTest, AllRecordsReadAtOnceGiveWhatMovingThroughThemGives)
{
    const std::unique_ptr<Backend> backend = makeBackend(GetParam(), u"ExportScan"_s);
    const std::unique_ptr<DataSet> table = backend->create(sampleRows());
    table->edit();
    table->fieldByName(u"City"_s)->setValue(u"Zürich\r\nAltstadt"_s);
    table->post();
    table->setSortFields(u"City DESC"_s);

    QStringList scanned;
    QStringList walked;
    EXPECT_EQ(DBExportLines(table.get(), scanned, QString(), u";"_s, 0, true), 5);
    table->first();
    EXPECT_EQ(DBExportLines(table.get(), walked, QString(), u";"_s, table->recordCount(), true), 5);
    EXPECT_EQ(scanned, walked);
    EXPECT_EQ(scanned.first(), u"Id;Name;City;Amount;Born;Active"_s);
    const auto lineOf = [&scanned](const QString &name) { return scanned.filter(u';' + name + u';').value(0).section(u';', 1); };
    // The import reads no marks into a text field, so its line break stays, in quotes.
    EXPECT_EQ(lineOf(u"Müller"_s), u"Müller;\"Zürich\r\nAltstadt\";12,5;05.03.1970;True"_s);
    EXPECT_EQ(lineOf(u"Bauer"_s), u"Bauer;Bern;3;;False"_s);
}

INSTANTIATE_TEST_SUITE_P(Backends, ExportScanTest, ::testing::ValuesIn(backendNames()),
                         [](const auto &info) { return info.param.toStdString(); });
