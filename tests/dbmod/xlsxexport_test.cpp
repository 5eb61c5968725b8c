#include "exporttables.h"
#include "scriptedinteraction.h"

#include "database/dataset/memtable.h"
#include "database/dataset/sqltable.h"
#include "database/dbmod/exportfile.h"
#include "database/dbmod/exportprogress.h"
#include "database/dbmod/xlsxexport.h"
#include "database/engines/sqliteengine.h"
#include "commandlinerun.h"
#include "pythonreader.h"
#include "foundation/error.h"
#include "foundation/textfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The workbook as a spreadsheet reader sees it (openpyxl, Debian's
// python3-openpyxl); null when the reader is not installed.
QJsonObject readWorkbook(const QString &fileName)
{
    const std::optional<QByteArray> printed = ReadWithPython(u"readxlsx.py"_s, fileName);
    return printed ? QJsonDocument::fromJson(*printed).object() : QJsonObject();
}

// The cell at row and column (from 1), an empty object when it is empty.
QJsonObject cellAt(const QJsonObject &book, int row, int column)
{
    for (const QJsonValue &cell : book.value("cells"_L1).toArray()) {
        const QJsonObject object = cell.toObject();
        if (object.value("row"_L1).toInt() == row && object.value("column"_L1).toInt() == column)
            return object;
    }
    return QJsonObject();
}

class XlsxExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<SqliteEngine>(path("k.db"), SqliteEngine::OpenMode::CreateFile);
        m_engine->open();
        m_engine->exec(u"CREATE TABLE Kunde (Id integer primary key autoincrement, Name varchar(40), "
                       u"Code varchar(10), Lang varchar(300), Note memo, Amount currency, Count integer, "
                       u"Big bigint, Rate float, Born date, Seen datetime, Active logical, Picture image, "
                       u"Hidden varchar(5))"_s);
        m_engine->exec(u"INSERT INTO Kunde (Name, Code, Lang, Note, Amount, Count, Big, Rate, Born, Seen, Active, "
                       u"Picture, Hidden) VALUES (?, '007', ?, ?, 12.5, 42, 9007199254740993, 0.1, '1985-03-07', "
                       u"'2024-02-29 13:45:30', 1, x'0102', 'weg')"_s,
                       {u"Müller-Lüdenscheidt ß"_s, QString(300, u'ä'), u"erste Zeile\r\nzweite Zeile"_s});
        m_engine->exec(u"INSERT INTO Kunde (Name, Born) VALUES ('=1+1', '1850-05-01')"_s);
        m_table = std::make_unique<SqlTable>(m_engine.get(), u"Kunde"_s);
        m_table->open();
        m_table->fieldByName(u"Name"_s)->setDisplayName(u"Kunde"_s);
        m_table->fieldByName(u"Name"_s)->setDisplayWidth(60);
        m_table->fieldByName(u"Code"_s)->setDisplayWidth(6);
        m_table->fieldByName(u"Hidden"_s)->setVisible(false);
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteEngine> m_engine;
    std::unique_ptr<SqlTable> m_table;
};

} // namespace

TEST_F(XlsxExport, CellsReadBackAsTheyWereStored)
{
    ASSERT_EQ(DBExportFile(m_table.get(), path("k.xlsx"), QString(), QString(), 0), 2);
    const QJsonObject book = readWorkbook(path("k.xlsx"));
    if (book.isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(book.value("sheets"_L1).toArray(), QJsonArray{u"Table"_s});
    EXPECT_EQ(book.value("rows"_L1).toInt(), 3);

    const QStringList headers{u"Id"_s,   u"Kunde"_s, u"Code"_s, u"Lang"_s, u"Note"_s,   u"Amount"_s,
                              u"Count"_s, u"Big"_s,  u"Rate"_s, u"Born"_s, u"Seen"_s,   u"Active"_s,
                              u"Picture"_s};
    for (int column = 1; column <= headers.size(); ++column) {
        const QJsonObject header = cellAt(book, 1, column);
        EXPECT_EQ(header.value("value"_L1).toString(), headers.at(column - 1));
        EXPECT_TRUE(header.value("bold"_L1).toBool());
        EXPECT_EQ(header.value("font"_L1).toString(), u"Arial"_s);
        EXPECT_EQ(header.value("size"_L1).toDouble(), 10);
        const bool right = headers.at(column - 1) == u"Rate" || headers.at(column - 1) == u"Born"
            || headers.at(column - 1) == u"Seen";
        EXPECT_EQ(header.value("align"_L1).toString(), right ? u"right"_s : QString()) << column;
    }
    EXPECT_TRUE(cellAt(book, 1, 14).isEmpty()) << "a hidden field is left out";

    struct Expected
    {
        int row;
        int column;
        const char *type;   // openpyxl: s text, n number, d date, b boolean
        QJsonValue value;
        const char *format;
    };
    const Expected cells[] = {
        {2, 1, "n", 1, "General"},
        {2, 2, "s", u"Müller-Lüdenscheidt ß"_s, "General"},
        {2, 3, "s", u"007"_s, "General"},
        {2, 4, "s", QString(300, u'ä'), "General"},
        {2, 5, "s", u"erste Zeile\nzweite Zeile"_s, "General"},
        {2, 6, "n", 12.5, "General"},
        {2, 7, "n", 42, "General"},
        {2, 8, "s", u"9007199254740993"_s, "General"},
        {2, 9, "n", 0.1, "General"},
        {2, 10, "d", u"1985-03-07T00:00:00"_s, "mm-dd-yyyy"},
        {2, 11, "d", u"2024-02-29T13:45:30"_s, "mm-dd-yyyy"},
        {2, 12, "b", true, "General"},
        {3, 2, "s", u"=1+1"_s, "General"},
        {3, 10, "s", u"01.05.1850"_s, "General"},
    };
    for (const Expected &expected : cells) {
        const QJsonObject cell = cellAt(book, expected.row, expected.column);
        EXPECT_EQ(cell.value("type"_L1).toString(), QString::fromLatin1(expected.type))
            << expected.row << "," << expected.column;
        EXPECT_EQ(cell.value("value"_L1), expected.value) << expected.row << "," << expected.column;
        EXPECT_EQ(cell.value("format"_L1).toString(), QString::fromLatin1(expected.format));
        EXPECT_EQ(cell.value("font"_L1).toString(), u"Arial"_s);
    }
    for (int column = 3; column <= 13; ++column) {
        if (column == 10)
            continue;
        EXPECT_TRUE(cellAt(book, 3, column).isEmpty()) << "nulls stay empty: " << column;
    }
    EXPECT_TRUE(cellAt(book, 2, 13).isEmpty()) << "binary fields stay empty";

    const QJsonObject widths = book.value("widths"_L1).toObject();
    // Stored with the padding of the default font's cell margins.
    EXPECT_EQ(int(widths.value("B"_L1).toDouble()), 50) << "display width + 2, at most 50";
    EXPECT_EQ(int(widths.value("C"_L1).toDouble()), 8);
}

// The sheet as LibreOffice reads it, converted to CSV lines; empty when it is not installed.
QStringList officeCsv(const QString &workbook, const QTemporaryDir &dir)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty())
        return {};
    QProcess convert;
    // A profile of its own, so that a LibreOffice the user runs is not asked to do it.
    convert.start(soffice, {u"-env:UserInstallation=file://"_s + dir.filePath(u"profile"_s), u"--headless"_s,
                            u"--convert-to"_s, u"csv:Text - txt - csv (StarCalc):44,34,76"_s, u"--outdir"_s,
                            dir.path(), workbook});
    convert.waitForFinished(-1);
    QFile csv(dir.filePath(QFileInfo(workbook).completeBaseName() + u".csv"_s));
    EXPECT_TRUE(csv.open(QIODevice::ReadOnly)) << convert.readAllStandardError().toStdString();
    return QString::fromUtf8(csv.readAll()).split(u'\n');
}

TEST_F(XlsxExport, LibreOfficeReadsTheTextsAsTheyAre)
{
    m_engine->exec(u"INSERT INTO Kunde (Name, Code, Note) VALUES ('_x0041_', ?, ?)"_s,
                   {u"_x00e1\x01b"_s, QString(u"vor\0nach"_s)});
    m_table->refresh();
    ASSERT_EQ(DBExportXlsx(m_table.get(), path("lo.xlsx"), u"Name,Code,Note,Amount,Born,Seen"_s), 3);
    const QStringList lines = officeCsv(path("lo.xlsx"), m_dir);
    if (lines.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    EXPECT_EQ(lines.value(0), u"Kunde,Code,Note,Amount,Born,Seen"_s);
    EXPECT_EQ(lines.value(1), u"Müller-Lüdenscheidt ß,007,\"erste Zeile"_s);
    EXPECT_EQ(lines.value(2), u"zweite Zeile\",12.5,03-07-1985,02-29-2024"_s);
    EXPECT_EQ(lines.value(3), u"=1+1,,,,01.05.1850,"_s) << "a date before 1900 as its text";
    // "_x00e1" followed by the control character's code must not read as "á".
    EXPECT_EQ(lines.value(4), QString(u"_x0041_,_x00e1\x01b,vor\0nach,,,"_s)) << "character codes in a text stay text";
}

TEST_F(XlsxExport, CaptionsOfMappedEntries)
{
    ASSERT_EQ(DBExportXlsx(m_table.get(), path("m.xlsx"), u"Name->Nachname,Code,Fehlt"_s), 2);
    const QJsonObject book = readWorkbook(path("m.xlsx"));
    if (book.isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(cellAt(book, 1, 1).value("value"_L1).toString(), u"Nachname"_s);
    EXPECT_EQ(cellAt(book, 1, 2).value("value"_L1).toString(), u"Code"_s);
    EXPECT_TRUE(cellAt(book, 1, 3).isEmpty()) << "a field the dataset lacks is left out";
    EXPECT_EQ(cellAt(book, 2, 1).value("value"_L1).toString(), u"Müller-Lüdenscheidt ß"_s);
}

TEST_F(XlsxExport, TextLongerThanACellIsRefusedAndNothingWritten)
{
    m_engine->exec(u"UPDATE Kunde SET Note = ? WHERE Id = 2"_s, {QString(32768, u'x')});
    m_table->refresh();
    ASSERT_TRUE(QFile::copy(path("k.db"), path("alt.xlsx")));
    const QByteArray before = readAll(path("alt.xlsx"));
    try {
        DBExportXlsx(m_table.get(), path("alt.xlsx"), QString());
        FAIL() << "no error";
    } catch (const VelmoraError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"Feld Note von Datensatz 2"_s)) << error.what();
    }
    EXPECT_EQ(readAll(path("alt.xlsx")), before) << "the old file stays";
    EXPECT_EQ(QDir(m_dir.path()).entryList({u".alt.xlsx*"_s}, QDir::Files | QDir::Hidden), QStringList())
        << "no temporary file is left";
}

// What XML cannot carry as it is: blanks at the ends keep their place, a
// number with no digits goes as its text, bytes that are no UTF-8 become
// U+FFFD and the user is told.
TEST_F(XlsxExport, TextsXmlCannotCarryAsTheyAre)
{
    m_engine->exec(u"UPDATE Kunde SET Name = CAST(x'4dfc6c6c6572' AS TEXT), Lang = '  zwei  ', Rate = 9e999 "
                   u"WHERE Id = 2"_s);
    m_table->refresh();
    ASSERT_EQ(DBExportXlsx(m_table.get(), path("k.xlsx"), QString()), 2);
    ASSERT_EQ(m_ui.messages.size(), 1);
    EXPECT_TRUE(m_ui.lastText().startsWith(u"1 Texte enthielten Bytes, die kein gültiges UTF-8 sind"_s))
        << m_ui.lastText().toStdString();
    const QJsonObject book = readWorkbook(path("k.xlsx"));
    if (book.isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(cellAt(book, 3, 2).value("value"_L1).toString(), u"M\uFFFDller"_s);
    EXPECT_EQ(cellAt(book, 3, 4).value("value"_L1).toString(), u"  zwei  "_s);
    EXPECT_EQ(cellAt(book, 3, 9).value("type"_L1).toString(), u"s"_s);
    EXPECT_FALSE(cellAt(book, 3, 9).value("value"_L1).toString().isEmpty());
}

// A whole number past 2^53 in any number field, a time kept on day 0, DEL
// and the cell limit counted in UTF-16 units, as the spreadsheet counts.
TEST_F(XlsxExport, ValuesACellHoldsOnlyOneWayGoThatWay)
{
    m_engine->exec(u"UPDATE Kunde SET Count = 9223372036854775807, Seen = '1899-12-30 12:34:56', "
                   u"Code = ? WHERE Id = 2"_s,
                   {QString(u"a\x7F"_s)});
    m_table->refresh();
    ASSERT_EQ(DBExportXlsx(m_table.get(), path("k.xlsx"), QString()), 2);
    const QJsonObject book = readWorkbook(path("k.xlsx"));
    if (book.isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(cellAt(book, 3, 7).value("type"_L1).toString(), u"s"_s);
    EXPECT_EQ(cellAt(book, 3, 7).value("value"_L1).toString(), u"9223372036854775807"_s);
    EXPECT_EQ(cellAt(book, 3, 11).value("value"_L1).toString(), u"12:34:56"_s) << "a time, not 30.12.1899";
    EXPECT_EQ(cellAt(book, 3, 3).value("value"_L1).toString(), u"a\x7F"_s);

    // 20,000 emoji are 40,000 UTF-16 units: more than a cell holds.
    QString emoji;
    for (int i = 0; i < 20000; ++i)
        emoji += QString::fromUcs4(U"\U0001F600");
    m_engine->exec(u"UPDATE Kunde SET Note = ? WHERE Id = 2"_s, {emoji});
    m_table->refresh();
    EXPECT_THROW(DBExportXlsx(m_table.get(), path("e.xlsx"), QString()), VelmoraError);
    EXPECT_FALSE(QFile::exists(path("e.xlsx")));
}

// The text formats write a time kept on day 0 as the time it is.
TEST_F(XlsxExport, TheTextFormatsWriteATimeAlone)
{
    m_engine->exec(u"UPDATE Kunde SET Seen = '1899-12-30 12:34:56' WHERE Id = 2"_s);
    m_table->refresh();
    ASSERT_EQ(DBExportFile(m_table.get(), path("k.csv"), u"Name,Seen"_s, QString(), 0), 2);
    const QString text = DecodeText(readAll(path("k.csv")));
    EXPECT_TRUE(text.contains(u";12:34:56\r\n"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"1899"_s));
}

TEST_F(XlsxExport, CommandLineToolWritesTheSameWorkbook)
{
    const ToolRun result = run({u"export"_s, path("k.db"), u"Kunde"_s, path("tool.xlsx"), u"--fields"_s,
                                u"Name,Born"_s, u"--filter"_s, u"[Id] = 1"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"1\n"_s);
    const QJsonObject book = readWorkbook(path("tool.xlsx"));
    if (book.isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(book.value("rows"_L1).toInt(), 2);
    EXPECT_EQ(cellAt(book, 1, 1).value("value"_L1).toString(), u"Name"_s);
    EXPECT_EQ(cellAt(book, 2, 2).value("value"_L1).toString(), u"1985-03-07T00:00:00"_s);
}

namespace {

// Aborts at its check number abortAt (from 1), never when 0.
class CountingProgress final : public ExportProgress
{
public:
    explicit CountingProgress(int abortAt) : m_abortAt(abortAt) {}

    void started(int records) override { total = records; }
    void advanced(int written) override { last = written; }
    bool aborted() override { return ++checks == m_abortAt; }

    int total = -1;
    int last = 0;
    int checks = 0;

private:
    int m_abortAt;
};

} // namespace

TEST(XlsxExportProgress, AbortIsCheckedEveryHundredRecords)
{
    ScriptedInteraction ui;
    QTemporaryDir dir;
    const auto table = makeMixedTable();
    for (int i = 0; i < 250; ++i)
        appendMixed(*table, u"Name %1"_s.arg(i), i, QString());

    CountingProgress whole(0);
    EXPECT_EQ(DBExportXlsx(table.get(), dir.filePath(u"a.xlsx"_s), QString(), &whole), 250);
    EXPECT_EQ(whole.total, 250);
    EXPECT_EQ(whole.last, 250);
    EXPECT_EQ(whole.checks, 2) << "after 100 and 200 records";

    CountingProgress stopped(2);
    EXPECT_EQ(DBExportXlsx(table.get(), dir.filePath(u"b.xlsx"_s), QString(), &stopped), 200);
    EXPECT_EQ(stopped.last, 200);
    const QJsonObject book = readWorkbook(dir.filePath(u"b.xlsx"_s));
    if (book.isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(book.value("rows"_L1).toInt(), 201) << "the records written until the abort";
}

TEST(XlsxExportLimit, RecordsPastTheLastRowAreToldNotDropped)
{
    ScriptedInteraction ui;
    QTemporaryDir dir;
    MemTable table;
    table.addFieldDef(u"N"_s, FieldType::Integer);
    table.createDataSet();
    constexpr int MaxRecords = 1048575;
    QVector<QVariant> values(1);
    for (int n = 1; n <= MaxRecords + 2; ++n) {
        values[0] = n;
        table.addRecord(values, true);
    }
    EXPECT_EQ(DBExportXlsx(&table, dir.filePath(u"voll.xlsx"_s), QString()), MaxRecords);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastText(), u"1048575 Datensätze wurden geschrieben. Die übrigen passen nicht in eine xlsx-Datei, "
                             u"die höchstens 1048575 Datensätze fasst."_s);
    EXPECT_EQ(table.field(0)->value().toInt(), MaxRecords) << "the dataset stands on the last record written";
}
