// The compare-and-set write of every column type on every engine: an edit
// lands when nobody else wrote the field, and is refused when another
// program changed it in the smallest way the type allows (letter case, a
// trailing blank, the last bit of a double, a second, a byte).

#include "database/dataset/sqltable.h"
#include "database/engines/enginefactory.h"
#include "database/engines/sqliteengine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <cmath>

namespace {

struct TypeCase
{
    const char *column;
    const char *sqlite;
    const char *mysql;
    const char *postgresql;
    QVariant stored;   // what the record holds when read
    QVariant typed;    // what the user posts
    QVariant other;    // what another program writes meanwhile
};

QList<TypeCase> typeCases()
{
    const QDate day(2020, 2, 29);
    return {
        {"Name", "varchar(30)", "varchar(30)", "varchar(30)", QStringLiteral("Müller"), QStringLiteral("Meier"),
         QStringLiteral("müller")},
        {"City", "varchar(30)", "varchar(30)", "varchar(30)", QStringLiteral("Bern"), QStringLiteral("Basel"),
         QStringLiteral("Bern ")},
        {"Umlaut", "varchar(30)", "varchar(30)", "varchar(30)", QStringLiteral("Mueller"), QStringLiteral("M"),
         QStringLiteral("Müller")},
        {"Note", "memo", "text", "text", QStringLiteral("Zeile 1\r\nZeile 2"), QStringLiteral("neu"),
         QStringLiteral("Zeile 1\r\nZeile 2 ")},
        {"Empty", "varchar(30)", "varchar(30)", "varchar(30)", QVariant(), QStringLiteral("x"), QString(QLatin1String(""))},
        {"Amount", "double", "double", "double precision", 0.1, 2.5, std::nextafter(0.1, 1.0)},
        // Single precision, which MariaDB hands back in its six digits.
        {"Ratio", "float", "float", "real", 0.1, 2.5, 0.1001},
        {"Price", "currency", "decimal(19,4)", "numeric(19,4)", 12.3456, 1.0, 12.3457},
        {"Count", "integer", "int(11)", "integer", qint64(41), qint64(42), qint64(43)},
        {"Born", "date", "date", "date", day, QDate(2021, 1, 1), day.addDays(1)},
        {"Changed", "datetime", "datetime", "timestamp", QDateTime(day, QTime(13, 14, 15)),
         QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(13, 14, 16))},
        {"Picture", "image", "blob", "bytea", QByteArray("a\0b  ", 5), QByteArray("x"), QByteArray("a\0b ", 4)},
        {"Active", "logical", "tinyint(1)", "boolean", true, false, QVariant()},
    };
}

struct EngineCase
{
    const char *name;
    const char *variable;   // the server's connection, or nullptr for SQLite
};

class CompareSetTest : public ::testing::TestWithParam<EngineCase>
{
protected:
    void SetUp() override
    {
        const EngineCase engineCase = GetParam();
        if (engineCase.variable) {
            m_connection = qEnvironmentVariable(engineCase.variable);
            if (m_connection.isEmpty()) {
                if (qEnvironmentVariable("CI") == u"true")
                    FAIL() << engineCase.variable << " is not set: the server did not start";
                GTEST_SKIP() << "no " << engineCase.name << " server (run the tests through tools/test.sh)";
            }
        } else {
            m_connection = m_folder.filePath(QStringLiteral("cas.db"));
            SqliteEngine(m_connection, SqliteEngine::OpenMode::CreateFile).open();
        }
        m_ours = createEngine(m_connection);
        m_ours->open();
        m_theirs = createEngine(m_connection);
        m_theirs->open();
        m_table = QStringLiteral("Cas%1").arg(QCoreApplication::applicationPid());
        if (m_ours->hasTable(m_table))
            m_ours->exec(QStringLiteral("DROP TABLE ") + m_ours->quoteName(m_table));
        QStringList columns{m_ours->quoteName(QStringLiteral("Id")) + QStringLiteral(" integer primary key")};
        for (const TypeCase &type : typeCases()) {
            const char *declared = m_ours->dialect() == EngineDialect::Sqlite ? type.sqlite
                : m_ours->dialect() == EngineDialect::MySql                   ? type.mysql
                                                                               : type.postgresql;
            columns.append(m_ours->quoteName(QLatin1String(type.column)) + u' ' + QLatin1String(declared));
        }
        // The schema's own table options: case-blind collation, padded compares.
        const QString options = m_ours->dialect() == EngineDialect::MySql
            ? QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_german1_ci")
            : QString();
        m_ours->exec(QStringLiteral("CREATE TABLE %1 (%2)%3").arg(quotedTable(), columns.join(QStringLiteral(", ")), options));
    }

    void TearDown() override
    {
        if (m_ours)
            m_ours->exec(QStringLiteral("DROP TABLE ") + quotedTable());
    }

    QString quotedTable() const { return m_ours->quoteName(m_table); }

    // The record as it is read: Id 1 with every stored value.
    void writeStored()
    {
        m_theirs->exec(QStringLiteral("DELETE FROM ") + quotedTable());
        QStringList names{m_theirs->quoteName(QStringLiteral("Id"))};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{1};
        for (const TypeCase &type : typeCases()) {
            names.append(m_theirs->quoteName(QLatin1String(type.column)));
            marks.append(QStringLiteral("?"));
            values.append(type.stored);
        }
        m_theirs->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quotedTable(), names.join(u','), marks.join(u',')),
                       values);
    }

    void writeTheirs(const TypeCase &type, const QVariant &value)
    {
        m_theirs->exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(quotedTable(), m_theirs->quoteName(QLatin1String(type.column))),
                       {value});
    }

    QString m_connection;
    QTemporaryDir m_folder;
    std::unique_ptr<Engine> m_ours;
    std::unique_ptr<Engine> m_theirs;
    QString m_table;
};

TEST_P(CompareSetTest, AnEditLandsUnlessTheFieldWasChangedElsewhere)
{
    for (const TypeCase &type : typeCases()) {
        SCOPED_TRACE(type.column);
        writeStored();
        SqlTable table(m_ours.get(), m_table);
        table.open();
        Field *field = table.fieldByName(QLatin1String(type.column));
        const QVariant read = field->value();

        // Nobody else wrote: the edit lands and reads back.
        table.edit();
        field->setValue(type.typed);
        table.post();
        table.refresh();
        const QVariant landed = field->value();
        EXPECT_NE(landed, read);
        EXPECT_EQ(landed, field->convert(type.typed));

        // Another program's smallest change of the field refuses the edit,
        // which stays to be redone, and the other program's value stays.
        writeStored();
        table.refresh();
        table.edit();
        field->setValue(type.typed);
        writeTheirs(type, type.other);
        try {
            table.post();
            ADD_FAILURE() << "the edit overwrote the other program's change";
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Der Datensatz wurde inzwischen geändert oder gelöscht."));
        }
        EXPECT_EQ(table.state(), DataSet::State::Edit);
        EXPECT_EQ(field->value(), landed);
        table.cancel();
        table.refresh();
        EXPECT_NE(field->value(), landed);

        // A delete of the record as it was read is refused the same way.
        writeStored();
        table.refresh();
        (void)field->value();
        writeTheirs(type, type.other);
        EXPECT_THROW(table.remove(), DatabaseError);
        table.refresh();
        EXPECT_EQ(table.recordCount(), 1);
        table.remove();
        EXPECT_EQ(table.recordCount(), 0);
        table.close();
    }
}

const EngineCase engineCases[] = {
    {"SQLite", nullptr},
    {"MariaDB", "VELMORA_TEST_MYSQL"},
    {"PostgreSQL", "VELMORA_TEST_PGSQL"},
};

INSTANTIATE_TEST_SUITE_P(AllEngines, CompareSetTest, ::testing::ValuesIn(engineCases),
                         [](const ::testing::TestParamInfo<EngineCase> &info) { return std::string(info.param.name); });

} // namespace
