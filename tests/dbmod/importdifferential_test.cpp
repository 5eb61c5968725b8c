#include "scriptedinteraction.h"

#include "database/dataset/sqltable.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/delimitedrecord.h"
#include "database/dbmod/fieldvalues.h"
#include "database/dbmod/import.h"
#include "database/engines/databaseerror.h"
#include "database/engines/sqliteengine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// The columns of the address table's kinds, its key and a unique index.
const QString Table = u"CREATE TABLE %1 (Id integer primary key autoincrement, Name varchar(30) not null, "
                      u"Stamp datetime, Born date, Amount float, Count integer, Flag logical, Note memo text); "
                      u"CREATE UNIQUE INDEX %1_Name ON %1 (Name)"_s;

// Local times on both sides of the clock changes of a zone, and before 1970
// when the zone's offsets were other ones.
const QByteArray Zone = "Europe/Zurich";

class ImportDifferentialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_zone = qgetenv("TZ");
        m_zoneSet = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", Zone);
        tzset();
        DBErrorList().clear();
        m_engine = std::make_unique<SqliteEngine>(m_dir.filePath(u"values.db"_s), SqliteEngine::OpenMode::CreateFile);
        m_engine->open();
        for (const char *name : {"Imported", "Reference"}) {
            for (const QString &statement : Table.arg(QString::fromLatin1(name)).split(u"; "_s))
                m_engine->exec(statement);
        }
    }

    void TearDown() override
    {
        if (m_zoneSet)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        tzset();
    }

    // Each stored value of the table as SQLite keeps it, by record.
    QStringList stored(const QString &table)
    {
        QStringList rows;
        auto cursor = m_engine->query(
            u"SELECT quote(Name), typeof(Stamp), quote(Stamp), typeof(Born), quote(Born), typeof(Amount), "
            u"quote(Amount), typeof(Count), quote(Count), quote(Flag), quote(Note) FROM %1 ORDER BY Id"_s.arg(table));
        while (cursor->next()) {
            QStringList values;
            for (int i = 0; i < 11; ++i)
                values.append(cursor->value(i).toString());
            rows.append(values.join(u'|'));
        }
        return rows;
    }

    // The records of lines as the import stored them when every value went
    // through TextFieldValue and the field's own conversion; the lines a
    // field refused are listed in refused.
    void storeAsBefore(SqlTable &table, const QStringList &lines, QStringList &refused)
    {
        DelimitedRecord header(u";"_s);
        header.start(lines.first());
        for (qsizetype line = 1; line < lines.size(); ++line) {
            DelimitedRecord record(u";"_s);
            record.start(lines.at(line));
            QVector<QVariant> values = table.newRecordValues();
            try {
                for (qsizetype i = 0; i < record.size(); ++i) {
                    const Field *field = table.fieldByName(header.value(i).toString());
                    const QStringView text = record.value(i);
                    if (text.isEmpty())
                        continue;
                    const QString given = record.quoted(i) && text.startsWith(u'"') && text.endsWith(u'"')
                        ? u'"' + text.toString() + u'"'
                        : text.toString();
                    const QString letter = FieldTypeLetter(&table, QString::number(field->index()));
                    QVariant value = letter == u"m"_s && record.quoted(i) ? QVariant(text.toString())
                                                                        : TextFieldValue(letter.at(0), given);
                    if (value.isNull())
                        value = text.toString();
                    values[field->index()] = field->convert(value);
                }
                table.addRecord(values, true);
            } catch (const DatabaseError &) {
                refused.append(lines.at(line));
            }
        }
    }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteEngine> m_engine;
    QByteArray m_zone;
    bool m_zoneSet = false;
};

} // namespace

TEST_F(ImportDifferentialTest, TheImportStoresWhatEveryValueThroughTheFieldStores)
{
    const QStringList lines = {
        u"Name;Stamp;Born;Amount;Count;Flag;Note"_s,
        // The hour the clocks go forward, and the hour they go back twice.
        u"Vor;31.03.2024 01:59:59;31.03.2024;1,5;1;True;a|b"_s,
        u"Lücke;31.03.2024 02:30;31.03.2024;;;;"_s,
        u"Danach;31.03.2024 03:00:00;;;;;"_s,
        u"Doppelt;27.10.2024 02:30;27.10.2024;;;;"_s,
        u"Zurück;27.10.2024 01:59;;;;;"_s,
        u"Winter;15.01.2024 12:00:01;;;;;"_s,
        // Summer time in the war years, the zone's first offset and its end.
        u"Krieg;05.05.1941 01:30;05.05.1941;;;;"_s,
        u"Kriegssommer;15.07.1941 12:00;;;;;"_s,
        u"Bern;01.01.1800 12:00;01.01.1800;;;;"_s,
        u"Bahnzeit;01.06.1894 00:10;01.06.1894;;;;"_s,
        u"Sechziger;15.06.1960 23:59:59;29.02.1960;;;;"_s,
        u"Erstes Jahr;01.01.0100 08:00;;;;;"_s,
        u"Letztes;31.12.9999 23:59;31.12.9999;;;;"_s,
        // Other forms of dates and values.
        u"Formen;2024-03-05 7:05;5.3.24;-0,25;-7;ja;"_s,
        u"Amerika;3/5/2024;12/31/1999;;;;"_s,
        u"Leerzeichen; 05.03.2024 ;05.03.2024 10:30;;;;"_s,
        u"Uhrzeit;05.03.2024 10.30 Uhr;;;;;"_s,
        u"Kein Tag;31.02.2024;;;;;"_s,
        u"Kein Datum;kein Datum;;;;;"_s,
        u"\"Quote;d\";\"05.03.2024\";;;;;\"x\"\"y\""_s,
        u"\"a\"b\";;;;12a;;"_s,
        u"Zahlen;;;1e3;9223372036854775807;nein;\"Zeile\r\nzwei\""_s,
    };
    SqlTable imported(m_engine.get(), u"Imported"_s);
    imported.open();
    EXPECT_GT(DBImportLines(lines, &imported, QString(), true), 0);
    QStringList listed;
    for (qsizetype i = 1; i < DBErrorList().size(); i += 2)
        listed.append(DBErrorList().at(i));

    SqlTable reference(m_engine.get(), u"Reference"_s);
    reference.open();
    QStringList refused;
    storeAsBefore(reference, lines, refused);

    const QStringList rows = stored(u"Imported"_s);
    EXPECT_EQ(rows, stored(u"Reference"_s));
    EXPECT_EQ(listed, refused);
    EXPECT_GE(rows.size(), 15) << rows.join(u'\n').toStdString();
    // A time the clock skips is refused, not stored as the time alone.
    EXPECT_TRUE(listed.contains(lines.at(2))) << listed.join(u'\n').toStdString();
    // The zone's change is the one the test meant.
    EXPECT_TRUE(rows.join(u'\n').contains(u"'Doppelt'|text|'2024-10-27 02:30:00'"_s)) << rows.join(u'\n').toStdString();
}

// A file of many records over decades, so that most days are made once and
// reused, each one of them as Qt makes it.
TEST_F(ImportDifferentialTest, DecadesOfDaysComeOutAsEachValueAlone)
{
    QStringList lines = {u"Name;Stamp;Born"_s};
    QDate day(1890, 1, 1);
    for (int i = 0; day.year() < 2040; ++i, day = day.addDays(3)) {
        const QString stamp = day.toString(u"dd.MM.yyyy"_s) + u' '
                              + QTime(0, 0).addSecs((i * 7919) % 86400).toString(u"HH:mm:ss"_s);
        lines.append(u"N%1;%2;%3"_s.arg(i).arg(stamp, day.addDays(-(i % 3)).toString(u"dd.MM.yyyy"_s)));
    }
    SqlTable imported(m_engine.get(), u"Imported"_s);
    imported.open();
    DBImportLines(lines, &imported, QString(), true);
    SqlTable reference(m_engine.get(), u"Reference"_s);
    reference.open();
    QStringList refused;
    storeAsBefore(reference, lines, refused);
    const QStringList rows = stored(u"Imported"_s);
    EXPECT_EQ(rows.size() + refused.size(), lines.size() - 1);
    EXPECT_EQ(rows, stored(u"Reference"_s));
}

// Where summer time begins at midnight, the day still is a date, and a time
// the clock skips is refused with its reason instead of losing its date.
TEST_F(ImportDifferentialTest, ASkippedMidnightKeepsItsDateAndASkippedTimeIsRefused)
{
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    const QStringList lines = {u"Name;Stamp;Born"_s, u"Geburtstag;;04.11.2018"_s, u"Mitternacht;04.11.2018 00:30;"_s};
    SqlTable imported(m_engine.get(), u"Imported"_s);
    imported.open();
    EXPECT_EQ(DBImportLines(lines, &imported, QString(), true), 1);
    const QStringList rows = stored(u"Imported"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(u"'Geburtstag'|null|NULL|text|'2018-11-04'"_s)) << rows.first().toStdString();
    ASSERT_EQ(DBErrorList().size(), 2);
    EXPECT_TRUE(DBErrorList().first().contains(u"Zeitumstellung"_s)) << DBErrorList().first().toStdString();
    EXPECT_EQ(DBErrorList().at(1), lines.at(2));
}
