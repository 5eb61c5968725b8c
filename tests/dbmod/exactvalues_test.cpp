#include "scriptedinteraction.h"

#include "database/dataset/memtable.h"
#include "database/dataset/sqltable.h"
#include "database/dbmod/backup.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/exportfile.h"
#include "database/dbmod/exportlines.h"
#include "database/dbmod/fieldvalues.h"
#include "database/dbmod/import.h"
#include "database/engines/databaseerror.h"
#include "database/engines/sqliteengine.h"
#include "foundation/texts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Columns of every whole-number type, a float and a date; the rows of a
// test are written with SQL as another program would write them.
const QString NumbersTable = u"CREATE TABLE %1 (Id integer primary key autoincrement, Small smallint, "
                             u"Whole int, Unsigned word, Big bigint, Real float, Born date, Name varchar(20))"_s;

class ExactValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DBErrorList().clear();
        m_engine = std::make_unique<SqliteEngine>(m_dir.filePath(u"values.db"_s), SqliteEngine::OpenMode::CreateFile);
        m_engine->open();
        m_engine->exec(NumbersTable.arg(u"T"_s));
        m_table = std::make_unique<SqlTable>(m_engine.get(), u"T"_s);
    }

    // Each stored value of column as SQLite keeps it: its storage class and
    // its literal, so that 1 and 1.0 or a text and a blob differ.
    QStringList stored(const QString &table, const QString &column)
    {
        QStringList values;
        auto cursor = m_engine->query(u"SELECT typeof(%1) || ':' || quote(%1) FROM %2 ORDER BY Id"_s.arg(column, table));
        while (cursor->next())
            values.append(cursor->value(0).toString());
        return values;
    }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteEngine> m_engine;
    std::unique_ptr<SqlTable> m_table;
};

} // namespace

TEST_F(ExactValuesTest, FieldsTakeWholeNumbersExactlyAndRefuseWhatTheirTypeCannotHold)
{
    struct Case
    {
        const char *field;
        QVariant value;
        QVariant expected;   // invalid: refused
    };
    const Case cases[] = {
        {"Small", u"32767"_s, 32767},
        {"Small", u"-32768"_s, -32768},
        {"Small", u"70000"_s, {}},
        {"Small", qlonglong(70000), {}},
        {"Unsigned", u"65535"_s, 65535},
        {"Unsigned", u"-1"_s, {}},
        {"Whole", u" 2147483647 "_s, 2147483647},
        {"Whole", u"2147483648"_s, {}},
        {"Whole", u"5000000000"_s, {}},
        {"Whole", u"1.000"_s, {}},
        {"Whole", 1.0, 1},
        // A fraction or a trailing word is refused, not rounded or cut.
        {"Whole", u"1,5"_s, {}},
        {"Whole", 1.5, {}},
        {"Whole", u"12a"_s, {}},
        {"Big", u"9007199254740993"_s, qlonglong(9007199254740993LL)},
        {"Big", u"-9223372036854775808"_s, qlonglong(std::numeric_limits<qint64>::min())},
        {"Big", u"9223372036854775808"_s, {}},
        {"Real", u"1.234,56"_s, {}},
        {"Real", u"1234,56"_s, 1234.56},
    };
    m_table->open();
    m_table->append();
    for (const Case &c : cases) {
        Field *field = m_table->fieldByName(QString::fromLatin1(c.field));
        const QString label = QString::fromLatin1(c.field) + u" ← "_s + c.value.toString();
        if (!c.expected.isValid()) {
            EXPECT_THROW(field->setValue(c.value), DatabaseError) << label.toStdString();
            continue;
        }
        field->setValue(c.value);
        EXPECT_EQ(field->value(), c.expected) << label.toStdString();
    }
    try {
        m_table->fieldByName(u"Small"_s)->setValue(u"70000"_s);
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), u"Der Wert 70000 liegt außerhalb des Bereichs des Feldes 'Small' (-32768 bis 32767)."_s);
    }
    m_table->cancel();
}

TEST_F(ExactValuesTest, AnImportRefusesEveryLineWithAValueItsFieldCannotHold)
{
    m_table->open();
    const QStringList lines = {u"Name;Whole;Unsigned;Small"_s, u"Müller;5000000000;;"_s, u"Meier;2147483647;0;"_s,
                               u"Huber;1,5;;"_s, u"Klein;;;70000"_s, u"Weiss;-7;65535;-32768"_s};
    EXPECT_EQ(DBImportLines(lines, m_table.get(), QString(), true), 2);
    EXPECT_EQ(stored(u"T"_s, u"Name"_s), (QStringList{u"text:'Meier'"_s, u"text:'Weiss'"_s}));
    EXPECT_EQ(stored(u"T"_s, u"Whole"_s), (QStringList{u"integer:2147483647"_s, u"integer:-7"_s}));
    EXPECT_EQ(stored(u"T"_s, u"Small"_s), (QStringList{u"null:NULL"_s, u"integer:-32768"_s}));
    ASSERT_EQ(DBErrorList().size(), 6);
    EXPECT_TRUE(DBErrorList().at(0).contains(u"außerhalb des Bereichs"_s)) << DBErrorList().at(0).toStdString();
    EXPECT_EQ(DBErrorList().at(1), lines.at(1));
    EXPECT_EQ(DBErrorList().at(3), lines.at(3));
    EXPECT_EQ(DBErrorList().at(5), lines.at(4));
}

TEST_F(ExactValuesTest, ValuesAnotherProgramStoredReadAndExportAsTheyAre)
{
    m_engine->exec(u"INSERT INTO T (Whole, Big, Real, Small, Born) VALUES (10000000000, 9223372036854775807, "
                   u"0.1, 70000, '31.12.2020'), (1.5, -9223372036854775808, 'viel', 'abc', 20201231)"_s);
    m_table->open();
    EXPECT_EQ(m_table->fieldByName(u"Whole"_s)->value(), QVariant(qlonglong(10000000000LL)));
    EXPECT_EQ(m_table->fieldByName(u"Small"_s)->value(), QVariant(qlonglong(70000)));
    QStringList lines;
    ASSERT_EQ(DBExportLines(m_table.get(), lines, u"Whole;Big;Real;Small;Born"_s, u";"_s, 0, true), 2);
    EXPECT_EQ(lines, (QStringList{u"Whole;Big;Real;Small;Born"_s,
                                  u"10000000000;9223372036854775807;0,1;70000;31.12.2020"_s,
                                  u"1,5;-9223372036854775808;viel;abc;20201231"_s}));
    // In a spreadsheet the text stays a text cell ("abc" of three bytes), not the number 0.
    const QString sheet = m_dir.filePath(u"t.xls"_s);
    ASSERT_EQ(DBExportXls(m_table.get(), sheet, u"Small"_s, 0), 2);
    QFile written(sheet);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains(QByteArray("\x03\x00" "abc", 5)));
    // A filter compares whole numbers beyond a double's 53 bits exactly.
    m_table->setFilterText(u"[Big] = 9223372036854775806"_s);
    m_table->setFiltered(true);
    EXPECT_EQ(m_table->recordCount(), 0);
    m_table->setFilterText(u"[Whole] > 1"_s);
    EXPECT_EQ(m_table->recordCount(), 2);
}

TEST_F(ExactValuesTest, FilterLiteralsAreReadAsTheFieldReadsThem)
{
    m_table->open();
    struct Case
    {
        QString filter;
        bool valid;
    };
    const Case cases[] = {
        {u"[Small] < 70000"_s, false},
        {u"[Unsigned] = 70000"_s, false},
        {u"[Whole] > 1.5"_s, true},
        {u"[Big] = 9223372036854775807"_s, true},
        {u"[Big] = 9223372036854775808"_s, false},
        {u"[Born] = '31.02.2020'"_s, false},
    };
    for (const Case &c : cases) {
        m_table->setFilterText(c.filter);
        if (c.valid)
            EXPECT_NO_THROW(m_table->setFiltered(true)) << c.filter.toStdString();
        else
            EXPECT_THROW(m_table->setFiltered(true), DatabaseError) << c.filter.toStdString();
        m_table->setFiltered(false);
    }
}

TEST_F(ExactValuesTest, ABackupKeepsWhatIsStoredEvenWhereItDoesNotFitItsType)
{
    m_engine->exec(u"INSERT INTO T (Whole, Small, Born, Name, Real) VALUES "
                   u"(10000000000, 70000, '31.12.2020', x'00FF0D0A', 1), "
                   u"(1.5, -1, 'abc', 'Text', 'viel'), "
                   u"('abc', 1.0, 20201231, '', NULL), "
                   u"(42, 7, '2020-12-31', NULL, 2.5)"_s);
    m_table->open();
    const QString file = m_dir.filePath(u"t.bak"_s);
    ASSERT_TRUE(DBBackup(m_table.get(), nullptr, file, false));
    m_engine->exec(NumbersTable.arg(u"Copy"_s));
    SqlTable copy(m_engine.get(), u"Copy"_s);
    copy.open();
    EXPECT_EQ(DBRestore(file, &copy), 4);
    EXPECT_TRUE(DBErrorList().isEmpty()) << DBErrorList().join(u'\n').toStdString();
    for (const QString &column : {u"Whole"_s, u"Small"_s, u"Born"_s, u"Name"_s, u"Real"_s})
        EXPECT_EQ(stored(u"Copy"_s, column), stored(u"T"_s, column)) << column.toStdString();
    EXPECT_EQ(stored(u"Copy"_s, u"Whole"_s),
              (QStringList{u"integer:10000000000"_s, u"real:1.5"_s, u"text:'abc'"_s, u"integer:42"_s}));
}

namespace {

// Runs with locale as the user's, then puts the German one of the tests back.
class UserLocale
{
public:
    explicit UserLocale(const char *name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~UserLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};

} // namespace

TEST(DatesOnEveryPath, FieldFilterAndImportReadADateAlikeInEachLocale)
{
    struct Case
    {
        const char *locale;
        QString text;
        QDate expected;
    };
    const Case cases[] = {
        {"de_DE", u"5/3/2024"_s, QDate(2024, 5, 3)},
        {"de_DE", u"05.03.24"_s, QDate(2024, 3, 5)},
        {"de_DE", u"2024-03-05"_s, QDate(2024, 3, 5)},
        {"en_US", u"5/3/2024"_s, QDate(2024, 5, 3)},
        {"en_US", u"1/2/13"_s, QDate(2013, 1, 2)},
        {"en_US", u"24.12.2012"_s, QDate(2012, 12, 24)},
        {"en_GB", u"1/2/13"_s, QDate(2013, 2, 1)},
        {"en_GB", u"24/12/2012"_s, QDate(2012, 12, 24)},
        {"it_IT", u"24/12/2012"_s, QDate(2012, 12, 24)},
        {"it_IT", u"1/2/13"_s, QDate(2013, 2, 1)},
        {"es_ES", u"24/12/2012"_s, QDate(2012, 12, 24)},
        {"es_ES", u"1/2/13"_s, QDate(2013, 2, 1)},
        {"en_AU", u"24/12/2012"_s, QDate(2012, 12, 24)},
        {"en_AU", u"1/2/13"_s, QDate(2013, 2, 1)},
        {"fr_BE", u"24/12/2012"_s, QDate(2012, 12, 24)},
        {"fr_BE", u"1/2/13"_s, QDate(2013, 2, 1)},
        {"fr_BE", u"2012/12/24"_s, QDate(2012, 12, 24)},
    };
    for (const Case &c : cases) {
        const UserLocale locale(c.locale);
        const std::string label = std::string(c.locale) + " " + c.text.toStdString();
        MemTable table;
        table.addFieldDef(u"Name"_s, FieldType::String, 20);
        table.addFieldDef(u"Born"_s, FieldType::Date);
        table.createDataSet();

        table.append();
        table.fieldByName(u"Name"_s)->setValue(u"Feld"_s);
        table.fieldByName(u"Born"_s)->setValue(c.text);
        table.post();
        EXPECT_EQ(table.fieldByName(u"Born"_s)->value().toDate(), c.expected) << label << " (field)";

        ASSERT_EQ(DBImportLines({u"Name;Born"_s, u"Import;"_s + c.text}, &table, QString(), true), 1) << label;
        EXPECT_EQ(table.fieldByName(u"Born"_s)->value().toDate(), c.expected) << label << " (import)";

        table.append();
        table.fieldByName(u"Name"_s)->setValue(u"Tag davor"_s);
        table.fieldByName(u"Born"_s)->setValue(c.expected.addDays(-1));
        table.post();
        table.setFilterText(u"[Born] = '"_s + c.text + u'\'');
        table.setFiltered(true);
        EXPECT_EQ(table.recordCount(), 2) << label << " (filter)";
        EXPECT_EQ(StrToDateLoose(c.text), c.expected) << label;
    }
}
