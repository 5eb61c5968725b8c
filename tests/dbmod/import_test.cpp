#include "backends.h"
#include "exporttables.h"
#include "scriptedinteraction.h"

#include "database/dbmod/dbstate.h"
#include "database/engines/databaseerror.h"
#include "database/dbmod/exportfile.h"
#include "database/dbmod/import.h"
#include "database/dbmod/importtextfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

class ImportTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        DBErrorList().clear();
        m_backend = makeBackend(GetParam(), u"ImportTest"_s);
        m_table = m_backend->create({});
    }

    QStringList column(const char *field)
    {
        QStringList values;
        for (m_table->first(); !m_table->eof(); m_table->next())
            values.append(m_table->fieldByName(QString::fromUtf8(field))->displayText());
        return values;
    }

    QString writeFile(const char *name, const QByteArray &bytes)
    {
        const QString file = m_dir.filePath(QString::fromUtf8(name));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return file;
    }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<DataSet> m_table;
};

} // namespace

TEST_P(ImportTest, ColumnsNameTheFieldsAndSurplusValuesAreListed)
{
    const QStringList lines = {u"Name;City"_s, u"Müller;Zürich;überzählig"_s, QString(), u"Bauer"_s,
                               u"\"Huber\";\"Bern\""_s, u"Roth;Thun;"_s};
    EXPECT_EQ(DBImportLines(lines, m_table.get(), QString(), true), 3);
    EXPECT_EQ(column("Name"), (QStringList{u"Bauer"_s, u"Huber"_s, u"Roth"_s}));
    EXPECT_EQ(column("City"), (QStringList{QString(), u"Bern"_s, u"Thun"_s}));
    ASSERT_EQ(DBErrorList().size(), 2);
    EXPECT_EQ(DBErrorList().at(1), u"Müller;Zürich;überzählig"_s);
}

TEST_P(ImportTest, SeparatorMappingsAndFieldListReplaceTheHeader)
{
    EXPECT_EQ(DBImportLines({u"Nachname->Name|Ort->City|Betrag->Amount|Unbekannt"_s, u"Keller|Basel|1,5|x"_s},
                            m_table.get(), QString(), true),
              1);
    EXPECT_EQ(DBImportLines({u"a\tb\tc"_s, u"Roth\t2.5\tja"_s}, m_table.get(), u"Name;Amount;Active"_s, true), 1);
    EXPECT_EQ(column("Name"), (QStringList{u"Keller"_s, u"Roth"_s}));
    EXPECT_EQ(column("City"), (QStringList{u"Basel"_s, QString()}));
    m_table->first();
    EXPECT_DOUBLE_EQ(m_table->fieldByName(u"Amount"_s)->value().toDouble(), 1.5);
    m_table->last();
    EXPECT_DOUBLE_EQ(m_table->fieldByName(u"Amount"_s)->value().toDouble(), 2.5);
    EXPECT_TRUE(m_table->fieldByName(u"Active"_s)->value().toBool());

    EXPECT_EQ(DBImportLines({u"Vorname;Ort"_s, u"x;y"_s}, m_table.get(), QString(), true), 0);
    EXPECT_EQ(DBImportLines({}, m_table.get(), QString(), true), 0);
    EXPECT_EQ(m_table->recordCount(), 2);
}

TEST_P(ImportTest, RejectedLinesAreListedWithTheirMessageAndNotCounted)
{
    const QStringList lines = {u"Name;City"_s, u"Ok1;Bern"_s, u";ohne Namen"_s, u"Ok2;Basel"_s};
    EXPECT_EQ(DBImportLines(lines, m_table.get(), QString(), true), 2);
    EXPECT_EQ(m_table->recordCount(), 2);
    ASSERT_EQ(DBErrorList().size(), 2);
    EXPECT_TRUE(DBErrorList().at(0).contains(u"Name"_s)) << DBErrorList().at(0).toStdString();
    EXPECT_EQ(DBErrorList().at(1), u";ohne Namen"_s);
    EXPECT_EQ(m_backend->storedNames(), (QStringList{u"Ok1"_s, u"Ok2"_s}));
}

// The same on every engine: SQLite would keep the long text, a server refuses it.
TEST_P(ImportTest, ATextLongerThanItsFieldRefusesTheLineNamingTheField)
{
    const Field *city = m_table->fieldByName(u"City"_s);
    ASSERT_GT(city->size(), 0);
    const QString tooLong(city->size() + 1, u'9');
    const QStringList lines = {u"Name;City"_s, u"Kurz;Bern"_s, u"Lang;"_s + tooLong, u"Emoji;"_s + QString(city->size(), u'x')};
    EXPECT_EQ(DBImportLines(lines, m_table.get(), QString(), true), 2);
    EXPECT_EQ(m_backend->storedNames(), (QStringList{u"Kurz"_s, u"Emoji"_s}));
    ASSERT_EQ(DBErrorList().size(), 2);
    EXPECT_EQ(DBErrorList().at(0), u"Der Text ist für das Feld 'City' zu lang: 31 Zeichen, höchstens 30."_s);
    EXPECT_EQ(DBErrorList().at(1), u"Lang;"_s + tooLong);

    // Typed or set, the same text is refused, and the record keeps what it had.
    m_table->first();
    m_table->edit();
    EXPECT_THROW(m_table->fieldByName(u"City"_s)->setValue(tooLong), DatabaseError);
    EXPECT_EQ(m_table->fieldByName(u"City"_s)->value(), u"Bern"_s);
    // A character beyond the 16-bit plane counts once, as the database counts it.
    const QString emoji = QString(city->size() - 1, u'x') + QString::fromUcs4(U"\U0001F600");
    EXPECT_NO_THROW(m_table->fieldByName(u"City"_s)->setValue(emoji));
    m_table->cancel();
}

TEST_P(ImportTest, EmptyValuesLeaveTheColumnDefaultsAndKeysAreGenerated)
{
    if (!m_backend->exec(u"alter table %1 add Country varchar(20) default 'CH'"_s))
        GTEST_SKIP() << "an in-memory table has no column defaults";
    m_table->close();
    m_table->open();
    const QStringList lines = {u"Id;Name;Country"_s, u"900;Erste;"_s, u"901;Zweite;DE"_s, u"902;Dritte"_s};
    EXPECT_EQ(DBImportLines(lines, m_table.get(), QString(), true), 3);
    m_table->close();
    m_table->open();
    EXPECT_EQ(column("Country"), (QStringList{u"CH"_s, u"DE"_s, u"CH"_s}));
    EXPECT_EQ(column("Id"), (QStringList{u"1"_s, u"2"_s, u"3"_s})) << "the key field is generated, not imported";
}

// Each record of an import runs one of the table's few prepared inserts; the
// records must still store what an insert naming only their given fields
// stores: null for an empty value, the default where the column has one.
TEST_P(ImportTest, EveryPatternOfEmptyValuesStoresNullsAndDefaults)
{
    if (!m_backend->exec(u"alter table %1 add Country varchar(20) default 'CH'"_s))
        GTEST_SKIP() << "an in-memory table has no column defaults";
    m_table->close();
    m_table->open();
    const QStringList given = {u"Bern"_s, u"2,5"_s, u"03.04.2001"_s, u"ja"_s, u"DE"_s};
    QStringList lines = {u"Name;City;Amount;Born;Active;Country"_s};
    for (int pattern = 0; pattern < 32; ++pattern) {
        QStringList values = {u"Name%1"_s.arg(pattern)};
        for (int field = 0; field < given.size(); ++field)
            values.append(pattern & (1 << field) ? given.at(field) : QString());
        lines.append(values.join(u';'));
    }
    EXPECT_EQ(DBImportLines(lines, m_table.get(), QString(), true), 32);
    EXPECT_TRUE(DBErrorList().isEmpty()) << DBErrorList().join(u'\n').toStdString();
    m_table->close();
    m_table->setSortFields(u"Id"_s);
    m_table->open();
    ASSERT_EQ(m_table->recordCount(), 32);
    const char *fields[] = {"City", "Amount", "Born", "Active", "Country"};
    const QStringList shown = {u"Bern"_s, u"2.5"_s, u"2001-04-03"_s, u"true"_s, u"DE"_s};
    int pattern = 0;
    for (m_table->first(); !m_table->eof(); m_table->next(), ++pattern) {
        EXPECT_EQ(m_table->fieldByName(u"Name"_s)->value().toString(), u"Name%1"_s.arg(pattern));
        for (int field = 0; field < given.size(); ++field) {
            const QVariant value = m_table->fieldByName(QString::fromUtf8(fields[field]))->value();
            const bool set = pattern & (1 << field);
            if (field == 4) {
                EXPECT_EQ(value.toString(), set ? u"DE"_s : u"CH"_s) << pattern;
            } else if (!set) {
                EXPECT_TRUE(value.isNull()) << fields[field] << " of record " << pattern;
            } else {
                const QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                                        : value.toString();
                EXPECT_EQ(text, shown.at(field)) << fields[field] << " of record " << pattern;
            }
        }
    }
}

TEST_P(ImportTest, WithoutPostEachTheFirstRecordIsLeftOpen)
{
    EXPECT_EQ(DBImportLines({u"Name"_s, u"Erster"_s, u"Zweiter"_s}, m_table.get(), QString(), false), 1);
    EXPECT_EQ(m_table->state(), DataSet::State::Insert);
    EXPECT_EQ(m_table->fieldByName(u"Name"_s)->value().toString(), u"Erster"_s);
    m_table->cancel();
    EXPECT_EQ(m_table->recordCount(), 0);
}

TEST_P(ImportTest, FilesInEachEncodingAndAnExportReadBack)
{
    EXPECT_EQ(DBImportFile(m_table.get(), m_dir.filePath(u"fehlt.csv"_s)), 0);
    EXPECT_EQ(DBImportFile(m_table.get(), writeFile("ansi.csv", "Name;City\r\nM\xFCller;Z\xFCrich\r\n")), 1);
    EXPECT_EQ(DBImportFile(m_table.get(), writeFile("utf8.csv", "Name;City\nG\xC3\xBCnther;Chur\n")), 1);
    EXPECT_EQ(DBImportFile(m_table.get(), writeFile("bom.csv", "\xEF\xBB\xBFName;City\r\n\xC3\x96zdemir;Olten")), 1);
    EXPECT_EQ(DBImportFile(m_table.get(), writeFile("utf16.csv", QByteArray("\xFF\xFEN\0a\0m\0e\0\r\0\n\0\xC4\0" "b\0i\0", 20))), 1);
    EXPECT_EQ(column("Name"), (QStringList{u"Müller"_s, u"Günther"_s, u"Özdemir"_s, u"Äbi"_s}));
    EXPECT_EQ(column("City"), (QStringList{u"Zürich"_s, u"Chur"_s, u"Olten"_s, QString()}));

    const QString file = m_dir.filePath(u"rund.txt"_s);
    ASSERT_EQ(DBExportFile(m_table.get(), file, u"Name,City"_s, QString(), 0), 4);
    EXPECT_EQ(DBImportFile(m_table.get(), file), 4);
    EXPECT_EQ(m_table->recordCount(), 8);
    EXPECT_TRUE(DBErrorList().isEmpty());
}

// A line without a break that outgrows any value (a file that is no text,
// a lost line end) is listed by its beginning instead of filling memory; the
// lines after it come in. A first line that long names no fields.
TEST_P(ImportTest, ALineLongerThanAnyValueIsListedAndTheRestComesIn)
{
    const QByteArray huge(ImportTextFile::MaxLineBytes + 1, 'y');
    EXPECT_EQ(DBImportFile(m_table.get(), writeFile("lang.csv", "Name;City\r\nA;" + huge + "\r\nB;Bern\r\n")), 1);
    EXPECT_EQ(column("Name"), QStringList{u"B"_s});
    ASSERT_EQ(DBErrorList().size(), 2);
    EXPECT_EQ(DBErrorList().at(0), u"Die Zeile ist länger als 16 MB und wurde nicht eingelesen."_s);
    EXPECT_TRUE(DBErrorList().at(1).startsWith(u"A;yyy"_s));
    EXPECT_TRUE(DBErrorList().at(1).endsWith(u'…'));
    EXPECT_LT(DBErrorList().at(1).size(), 100);

    QByteArray utf16("\xFF\xFE", 2);
    const QByteArray text = QByteArray("Name\r\n") + huge.left(ImportTextFile::MaxLineBytes / 2 + 1) + "\r\nC\r\n";
    for (const char c : text)
        utf16.append(c).append('\0');
    EXPECT_EQ(DBImportFile(m_table.get(), writeFile("lang16.csv", utf16)), 1);
    EXPECT_EQ(column("Name"), (QStringList{u"B"_s, u"C"_s}));

    try {
        DBImportFile(m_table.get(), writeFile("kopf.csv", huge + "\r\nD\r\n"));
        ADD_FAILURE() << "a first line of 16 MB is refused";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), u"Nichts eingelesen: die erste Zeile ist länger als 16 MB."_s);
    }
    EXPECT_EQ(m_table->recordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, ImportTest, ::testing::ValuesIn(backendNames()),
                         [](const auto &info) { return info.param.toStdString(); });

TEST(ImportMemo, BarsBecomeLineBreaksAndAReadOnlyDatasetTakesNothing)
{
    std::unique_ptr<MemTable> table = makeMixedTable();
    EXPECT_EQ(DBImportLines({u"Name\tNote"_s, u"A\teins|zwei"_s}, table.get(), QString(), true), 1);
    EXPECT_EQ(table->fieldByName(u"Note"_s)->value().toString(), u"eins\r\nzwei"_s);
    table->setReadOnly(true);
    EXPECT_EQ(DBImportLines({u"Name"_s, u"B"_s}, table.get(), QString(), true), 0);
}

TEST(ImportAccounting, EveryLineIsPostedOrListed)
{
    std::unique_ptr<Backend> backend = makeBackend(u"MemTable"_s);
    std::unique_ptr<DataSet> table = backend->create({});
    DBErrorList().clear();
    // Lines of random length and content; those without a name, with an
    // amount that is no number, a date that is none or with a sixth value
    // are refused, and those of blanks and separators skipped.
    QStringList lines{u"Name;City;Amount;Born;Active"_s};
    quint32 state = 12345;
    const auto random = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<quint32>(range));
    };
    const QStringList pieces = {QString(), u"Müller"_s, u"a\"b"_s, u"12,5"_s, u"31.12.1999"_s, u"ja"_s, u"x|y"_s, u" "_s};
    int refused = 0;
    int skipped = 0;
    for (int i = 0; i < 500; ++i) {
        QStringList values;
        const int count = 1 + random(6);
        for (int v = 0; v < count; ++v)
            values.append(pieces.at(random(pieces.size())));
        const QString line = values.join(u';');
        if (line.isEmpty())
            continue;
        lines.append(line);
        const bool amount = values.size() < 3 || values.at(2).trimmed().isEmpty() || values.at(2) == u"12,5"_s;
        const bool born = values.size() < 4 || values.at(3).trimmed().isEmpty() || values.at(3) == u"31.12.1999"_s;
        if (QString(line).remove(u';').trimmed().isEmpty())
            ++skipped;
        else if (values.first().isEmpty() || !amount || !born || (count == 6 && !values.last().isEmpty()))
            ++refused;
    }
    const int posted = DBImportLines(lines, table.get(), QString(), true);
    EXPECT_EQ(posted, lines.size() - 1 - refused - skipped);
    EXPECT_EQ(table->recordCount(), posted);
    EXPECT_EQ(DBErrorList().size(), 2 * refused);
    for (qsizetype i = 1; i < DBErrorList().size(); i += 2)
        EXPECT_TRUE(lines.contains(DBErrorList().at(i))) << DBErrorList().at(i).toStdString();
}
