#include "exporttables.h"
#include "scriptedinteraction.h"

#include "database/dbmod/dbstate.h"
#include "database/dbmod/delimitedrecord.h"
#include "database/dbmod/exportfile.h"
#include "database/dbmod/exportlines.h"
#include "database/dbmod/import.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QStringList valuesOf(const DelimitedRecord &record)
{
    QStringList values;
    for (qsizetype i = 0; i < record.size(); ++i)
        values.append(record.value(i).toString());
    return values;
}

// Name and City (texts) and Note (memo), all the import needs to show.
std::unique_ptr<MemTable> makeCustomerTable()
{
    auto table = std::make_unique<MemTable>();
    table->addFieldDef(u"Id"_s, FieldType::AutoInc);
    table->addFieldDef(u"Name"_s, FieldType::String, 60);
    table->addFieldDef(u"City"_s, FieldType::String, 30);
    table->addFieldDef(u"Note"_s, FieldType::Memo);
    table->createDataSet();
    return table;
}

QStringList column(DataSet &table, const QString &field)
{
    QStringList values;
    for (table.first(); !table.eof(); table.next())
        values.append(table.fieldByName(field)->value().toString());
    return values;
}

class Delimited : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DBErrorList().clear();
        m_table = makeCustomerTable();
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QString writeFile(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    void append(const QString &name, const QString &city, const QString &note)
    {
        m_table->append();
        m_table->fieldByName(u"Name"_s)->setValue(name);
        m_table->fieldByName(u"City"_s)->setValue(city);
        m_table->fieldByName(u"Note"_s)->setValue(note);
        m_table->post();
    }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
    std::unique_ptr<MemTable> m_table;
};

} // namespace

TEST(DelimitedRecord, ReadsTheQuotingOtherProgramsWrite)
{
    const struct
    {
        const char *line;
        QStringList values;
    } cases[] = {
        {"a;b;c", {u"a"_s, u"b"_s, u"c"_s}},
        {"a;;", {u"a"_s, QString(), QString()}},
        {"1;\"Gasthof \"\"Sonnenhof\"\"\";\"Rabatt; siehe Vereinbarung\"",
         {u"1"_s, u"Gasthof \"Sonnenhof\""_s, u"Rabatt; siehe Vereinbarung"_s}},
        {"\"\";\"\"\"\"", {QString(), u"\""_s}},
        {"\"\"\"x\"\"\";y", {u"\"x\""_s, u"y"_s}},
        {"5\" Diskette;a\"b\"", {u"5\" Diskette"_s, u"a\"b\""_s}},
        // Closing quotes followed by more text: not quoted that way, taken as they stand.
        {"\"Sonnenhof\" Gasthof;\"a\"b;c", {u"\"Sonnenhof\" Gasthof"_s, u"\"a\"b"_s, u"c"_s}},
        {"\"a<br>b\"<br>c", {u"a<br>b"_s, u"c"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        DelimitedRecord record(QString::fromUtf8(c.line).contains(u"<br>"_s) ? u"<br>"_s : u";"_s);
        EXPECT_TRUE(record.start(QString::fromUtf8(c.line)));
        EXPECT_EQ(valuesOf(record), c.values);
    }
}

TEST(DelimitedRecord, AQuotedValueRunsOverLinesWithTheirEnds)
{
    DelimitedRecord record(u";"_s);
    EXPECT_FALSE(record.start(u"1;\"erste Zeile"_s));
    EXPECT_FALSE(record.resume(u"\r"_s, u"zweite \"\"Zeile\"\"; noch"_s));
    EXPECT_TRUE(record.resume(u"\r\n"_s, u"dritte\";x"_s));
    EXPECT_EQ(valuesOf(record), (QStringList{u"1"_s, u"erste Zeile\rzweite \"Zeile\"; noch\r\ndritte"_s, u"x"_s}));
    EXPECT_TRUE(record.quoted(1));
    EXPECT_FALSE(record.quoted(2));
    EXPECT_EQ(record.text(), u"1;\"erste Zeile\rzweite \"\"Zeile\"\"; noch\r\ndritte\";x"_s);
}

TEST_F(Delimited, ImportReadsQuotedValuesAndListsSurplusOnes)
{
    const QStringList lines = {
        u"Id;Name;Note"_s,
        u"1;\"Gasthof \"\"Sonnenhof\"\"\";\"Rabatt; siehe Vereinbarung\""_s,
        u"2;Bauer;kurz;überzählig"_s,
        u" ; ;"_s,
        u"3;\"\"\"Löwen\"\"\";\"zwei"_s,
        u"Zeilen\";"_s,
        u"4;Roth;"_s,
    };
    EXPECT_EQ(DBImportLines(lines, m_table.get(), QString(), true), 3);
    EXPECT_EQ(column(*m_table, u"Name"_s), (QStringList{u"Gasthof \"Sonnenhof\""_s, u"\"Löwen\""_s, u"Roth"_s}));
    EXPECT_EQ(column(*m_table, u"Note"_s), (QStringList{u"Rabatt; siehe Vereinbarung"_s, u"zwei\r\nZeilen"_s, QString()}));
    ASSERT_EQ(DBErrorList().size(), 2);
    EXPECT_TRUE(DBErrorList().at(0).contains(u"4 Werte"_s)) << DBErrorList().at(0).toStdString();
    EXPECT_EQ(DBErrorList().at(1), u"2;Bauer;kurz;überzählig"_s);
}

TEST_F(Delimited, ImportSaysWhyNothingCameIn)
{
    const struct
    {
        QStringList lines;
        const char *reason;
    } cases[] = {
        {{}, "leer"},
        {{u"Vorname;Ort"_s, u"x;y"_s}, "nennt ein Feld"},
        {{u"Name;City"_s, u"a;\"offen"_s}, "nicht geschlossen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        DBErrorList().clear();
        EXPECT_EQ(DBImportLines(c.lines, m_table.get(), QString(), true), 0);
        ASSERT_FALSE(DBErrorList().isEmpty());
        EXPECT_TRUE(DBErrorList().first().contains(QString::fromUtf8(c.reason))) << DBErrorList().first().toStdString();
    }
    EXPECT_EQ(DBErrorList().last(), u"a;\"offen"_s);
    EXPECT_EQ(m_table->recordCount(), 0);
}

TEST_F(Delimited, AQuoteNeverClosedCostsOnlyItsOwnRecord)
{
    const struct
    {
        const char *file;
        QByteArray text;
        QStringList names;   // the records stored
        QString rejected;    // the record listed
    } cases[] = {
        {"bis-zum-ende.csv", "Name;City;Note\r\nKeller;Chur;gut\r\nOffen;\"Bern;erste Zeile\r\nRoth;Thun;x\r\nHuber;Olten;\r\n",
         {u"Keller"_s, u"Roth"_s, u"Huber"_s}, u"Offen;\"Bern;erste Zeile"_s},
        // Records with fewer values than columns after it are records still.
        {"zeilen.csv", "Name;City;Note\nOffen;\"Bern;erste Zeile\nRoth\nKeller;Chur\nHuber;Olten;x\n",
         {u"Roth"_s, u"Keller"_s, u"Huber"_s}, u"Offen;\"Bern;erste Zeile"_s},
        // A quote lines later that closes nothing shows the first one was stray.
        {"spaeter.csv", "Name;City;Note\r\nOffen;\"Bern;x\r\nRoth;Thun;x\r\nWeiss;\"Basel\";\"y\"\r\nHuber;Olten;\r\n",
         {u"Roth"_s, u"Weiss"_s, u"Huber"_s}, u"Offen;\"Bern;x"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        DBErrorList().clear();
        m_table = makeCustomerTable();
        EXPECT_EQ(DBImportFile(m_table.get(), writeFile(c.file, c.text)), c.names.size());
        EXPECT_EQ(column(*m_table, u"Name"_s), c.names);
        ASSERT_EQ(DBErrorList().size(), 2) << DBErrorList().join(u'\n').toStdString();
        EXPECT_TRUE(DBErrorList().at(0).contains(u"nicht geschlossen"_s)) << DBErrorList().at(0).toStdString();
        EXPECT_EQ(DBErrorList().at(1), c.rejected);
    }
    EXPECT_EQ(column(*m_table, u"City"_s), (QStringList{u"Thun"_s, u"Basel"_s, u"Olten"_s}));

    // One stray quote among thousands of short records costs one record.
    QByteArray many = "Name;City;Note\r\nOffen;\"Bern\r\n";
    for (int i = 0; i < 3000; ++i)
        many += "Name" + QByteArray::number(i) + ";Ort\r\n";
    DBErrorList().clear();
    m_table = makeCustomerTable();
    EXPECT_EQ(DBImportFile(m_table.get(), writeFile("viele.csv", many)), 3000);
    EXPECT_EQ(DBErrorList().size(), 2);
}

// Bytes the file's own encoding does not allow are listed with their
// line, not stored as U+FFFD.
TEST_F(Delimited, InvalidBytesOfTheFilesEncodingAreListed)
{
    QByteArray utf16 = "\xFF\xFE";
    const auto add16 = [&](const QString &text) {
        for (const QChar c : text) {
            utf16.append(char(c.unicode() & 0xFF));
            utf16.append(char(c.unicode() >> 8));
        }
    };
    add16(u"Name;City\r\nGut;Bern\r\nKaputt;B"_s);
    utf16.append("\x00\xDC", 2);   // a low surrogate alone
    add16(u"rn\r\nAuch;Thun\r\n"_s);
    const struct
    {
        const char *file;
        QByteArray text;
        const char *encoding;
    } cases[] = {
        {"utf8.csv", "\xEF\xBB\xBFName;City\r\nGut;Bern\r\nKaputt;B\xFFrn\r\nAuch;Thun\r\n", "UTF-8"},
        {"utf16.csv", utf16, "UTF-16"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        DBErrorList().clear();
        m_table = makeCustomerTable();
        EXPECT_EQ(DBImportFile(m_table.get(), writeFile(c.file, c.text)), 2);
        EXPECT_EQ(column(*m_table, u"Name"_s), (QStringList{u"Gut"_s, u"Auch"_s}));
        ASSERT_EQ(DBErrorList().size(), 2) << DBErrorList().join(u'\n').toStdString();
        EXPECT_TRUE(DBErrorList().at(0).contains(QString::fromUtf8(c.encoding))) << DBErrorList().at(0).toStdString();
        EXPECT_TRUE(DBErrorList().at(1).startsWith(u"Kaputt;B"_s));
    }
}

TEST_F(Delimited, ImportFilesSplitAtEveryLineEnd)
{
    // 30 records with CR LF, LF and CR by turns, and a quoted value holding each.
    QByteArray text = "Name;Note";
    const char *const ends[] = {"\r\n", "\n", "\r"};
    for (int i = 0; i < 30; ++i)
        text += ends[i % 3] + QByteArray("N") + QByteArray::number(i) + ";x";
    text += "\r\nQ;\"a\r\nb\nc\rd\"\r";
    EXPECT_EQ(DBImportFile(m_table.get(), writeFile("gemischt.csv", text)), 31);
    EXPECT_TRUE(DBErrorList().isEmpty());
    const QStringList names = column(*m_table, u"Name"_s);
    ASSERT_EQ(names.size(), 31);
    EXPECT_EQ(names.at(29), u"N29"_s);
    m_table->last();
    EXPECT_EQ(m_table->fieldByName(u"Note"_s)->value().toString(), u"a\r\nb\nc\rd"_s);
    m_table->first();
    EXPECT_EQ(m_table->fieldByName(u"Note"_s)->value().toString(), u"x"_s);

    EXPECT_EQ(DBImportFile(m_table.get(), writeFile("cr.csv", "Name\rA\rB\r")), 2);
    EXPECT_EQ(DBImportFile(m_table.get(), writeFile("utf16.csv", QByteArray("\xFF\xFEN\0a\0m\0e\0\r\0X\0\r\0\n\0Y\0", 20))), 2);
    EXPECT_EQ(column(*m_table, u"Name"_s).mid(31), (QStringList{u"A"_s, u"B"_s, u"X"_s, u"Y"_s}));
}

TEST_F(Delimited, FilesLibreOfficeWroteImportExactly)
{
    for (const char *name : {"libreoffice.csv", "libreoffice-quoted.csv"}) {
        SCOPED_TRACE(name);
        m_table = makeCustomerTable();
        const QString file = qEnvironmentVariable("VELMORA_TEST_DATA") + u'/' + QString::fromUtf8(name);
        ASSERT_EQ(DBImportFile(m_table.get(), file), 4);
        EXPECT_TRUE(DBErrorList().isEmpty()) << DBErrorList().join(u'\n').toStdString();
        EXPECT_EQ(column(*m_table, u"Name"_s),
                  (QStringList{u"Gasthof \"Sonnenhof\""_s, u"Müller & Söhne"_s, u"\""_s, u"Keller"_s}));
        EXPECT_EQ(column(*m_table, u"City"_s), (QStringList{u"Zürich"_s, u"Bern"_s, QString(), u"St. Gallen"_s}));
        EXPECT_EQ(column(*m_table, u"Note"_s),
                  (QStringList{u"Rabatt; siehe Vereinbarung"_s, u"erste Zeile\nzweite Zeile; mit \"Zitat\""_s,
                               u"5\" Diskette"_s, u"\"\""_s}));
    }
}

TEST_F(Delimited, MemosAndTextsComeBackFromAnExportExactly)
{
    // Each CR LF of a memo is written as the mark where the import reads the
    // marks back to the same text; any other memo goes as it stands, quoted.
    const struct
    {
        QString name;    // a text field
        QString note;    // a memo
        QByteArray line;
    } cases[] = {
        {u"A"_s, u"eins\r\nzwei"_s, "A;eins|zwei"},
        {u"B"_s, u"eins\nzwei"_s, "B;\"eins\nzwei\""},
        {u"C"_s, u"eins\rzwei\r\n"_s, "C;\"eins\rzwei\r\n\""},
        {u"D"_s, u"Preis|Menge\r\n"_s, "D;\"Preis|Menge\r\n\""},
        {u"E"_s, u"Spalte\tSpalte"_s, "E;\"Spalte\tSpalte\""},
        {u"F"_s, u"Zeile<br>Zeile"_s, "F;\"Zeile<br>Zeile\""},
        {u"G"_s, u"a, b\r\nc"_s, "G;a, b|c"},
        {u"Zwei\r\nZeilen"_s, QString(), "\"Zwei\r\nZeilen\";"},
    };
    QByteArray expected = "Name;Note\r\n";
    for (const auto &c : cases) {
        append(c.name, QString(), c.note);
        expected += c.line + "\r\n";
    }
    const QString file = path("memo.csv");
    ASSERT_EQ(DBExportFile(m_table.get(), file, u"Name;Note"_s, QString(), 0), int(std::size(cases)));
    EXPECT_EQ(readAll(file), expected);
    auto back = makeCustomerTable();
    ASSERT_EQ(DBImportFile(back.get(), file), int(std::size(cases)));
    EXPECT_TRUE(DBErrorList().isEmpty()) << DBErrorList().join(u'\n').toStdString();
    EXPECT_EQ(column(*back, u"Name"_s), column(*m_table, u"Name"_s));
    EXPECT_EQ(column(*back, u"Note"_s), column(*m_table, u"Note"_s));
}

TEST_F(Delimited, ExportQuotesOnlyWhatNeedsIt)
{
    append(u"Müller"_s, u"Zürich"_s, u"erste\r\nzweite"_s);
    append(u"Gasthof \"Sonnenhof\""_s, u"Bern; Stadt"_s, u"5\" Diskette"_s);
    append(u"\"\""_s, QString(), u"a|b"_s);
    const QString file = path("k.csv");
    ASSERT_EQ(DBExportFile(m_table.get(), file, u"Name\tCity->Ort;Stadt\tNote"_s, QString(), 0), 3);
    EXPECT_EQ(readAll(file), QByteArray("Name;\"Ort;Stadt\";Note\r\n"
                                        "M\xFCller;Z\xFCrich;erste|zweite\r\n"
                                        "\"Gasthof \"\"Sonnenhof\"\"\";\"Bern; Stadt\";\"5\"\" Diskette\"\r\n"
                                        "\"\"\"\"\"\";;\"a|b\"\r\n"));

    auto back = makeCustomerTable();
    ASSERT_EQ(DBExportFile(m_table.get(), file, u"Name,City,Note"_s, QString(), 0), 3);
    ASSERT_EQ(DBImportFile(back.get(), file), 3);
    EXPECT_TRUE(DBErrorList().isEmpty());
    for (const QString &field : {u"Name"_s, u"City"_s})
        EXPECT_EQ(column(*back, field), column(*m_table, field)) << field.toStdString();
    EXPECT_EQ(column(*back, u"Note"_s), column(*m_table, u"Note"_s));

    LineBreakMark() = u"\r\n"_s;
    m_table->first();
    QStringList lines;
    DBExportLines(m_table.get(), lines, u"Note"_s, u"\t"_s, 1, false);
    LineBreakMark() = u"|"_s;
    EXPECT_EQ(lines, QStringList{u"\"erste\r\nzweite\""_s}) << "a value with a line break is quoted";
}

// LibreOffice's flat spreadsheet file, cell by cell; paragraphs are lines.
static QList<QStringList> spreadsheetRows(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<QStringList> rows;
    QString cell;
    int paragraphs = 0;
    bool inParagraph = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement() && name == u"table-row") {
            rows.append(QStringList());
        } else if (xml.isStartElement() && name == u"table-cell") {
            cell.clear();
            paragraphs = 0;
            const int repeated = xml.attributes().value(u"table:number-columns-repeated"_s).toInt();
            if (repeated > 1 && xml.attributes().value(u"office:value-type"_s).isEmpty()) {
                for (int i = 1; i < repeated && repeated < 100; ++i)
                    rows.last().append(QString());
            }
        } else if (xml.isStartElement() && name == u"p") {
            inParagraph = true;
            if (paragraphs++ > 0)
                cell += u'\n';
        } else if (xml.isEndElement() && name == u"p") {
            inParagraph = false;
        } else if (xml.isStartElement() && name == u"s") {
            cell += QString(qMax(1, xml.attributes().value(u"text:c"_s).toInt()), u' ');
        } else if (xml.isCharacters() && inParagraph) {
            cell += xml.text();
        } else if (xml.isEndElement() && name == u"table-cell") {
            rows.last().append(cell);
        }
    }
    return rows;
}

TEST_F(Delimited, LibreOfficeReadsTheExportBack)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QList<QStringList> records = {
        {u"Gasthof \"Sonnenhof\""_s, u"Rabatt; siehe Vereinbarung"_s, u"erste Zeile\nzweite Zeile"_s},
        {u"Müller & Söhne"_s, u"\""_s, u"5\" Diskette; \"\""_s},
        {u"Keller"_s, u"St. Gallen"_s, u"eins\r\nzwei\r\ndrei"_s},
    };
    for (const QStringList &record : records)
        append(record.at(0), record.at(1), record.at(2));
    // Line breaks kept in the file, as LibreOffice writes them.
    LineBreakMark() = u"\n"_s;
    const QString file = path("export.csv");
    const int written = DBExportFile(m_table.get(), file, u"Name,City,Note"_s, QString(), 0);
    LineBreakMark() = u"|"_s;
    ASSERT_EQ(written, 3);

    QProcess convert;
    convert.setWorkingDirectory(m_dir.path());
    // Separator ";", quote ", Windows-1252, from the first line.
    convert.start(soffice, {u"-env:UserInstallation=file://"_s + path("profile"), u"--headless"_s,
                            u"--infilter=CSV:59,34,1,1"_s, u"--convert-to"_s, u"fods"_s, u"--outdir"_s, m_dir.path(),
                            file});
    ASSERT_TRUE(convert.waitForFinished(180000)) << "LibreOffice did not finish";
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QList<QStringList> rows = spreadsheetRows(path("export.fods"));
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.at(0), (QStringList{u"Name"_s, u"City"_s, u"Note"_s}));
    for (int i = 0; i < records.size(); ++i) {
        QStringList expected = records.at(i);
        expected[2].replace(u"\r\n"_s, u"\n"_s);
        EXPECT_EQ(rows.at(i + 1).mid(0, 3), expected) << "record " << i;
    }
}

TEST_F(Delimited, ExportsTakeTheRightsTheUmaskLeaves)
{
    append(u"Privat"_s, u"Bern"_s, QString());
    const struct
    {
        mode_t umask;
        const char *file;
        mode_t mode;
    } cases[] = {{077, "privat.csv", 0600}, {022, "offen.csv", 0644}, {027, "gruppe.xls", 0640}, {077, "b.htm", 0600}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const mode_t old = ::umask(c.umask);
        const int written = DBExportFile(m_table.get(), path(c.file), QString(), QString(), 0);
        ::umask(old);
        ASSERT_EQ(written, 1);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path(c.file)).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.mode);
    }
    // A file written again keeps its rights.
    ASSERT_EQ(::chmod(QFile::encodeName(path("offen.csv")).constData(), 0604), 0);
    const mode_t old = ::umask(077);
    DBExportFile(m_table.get(), path("offen.csv"), QString(), QString(), 0);
    ::umask(old);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path("offen.csv")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode_t(0604));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files).size(), 4) << "no temporary file is left";
}
