// The spreadsheet exports read plain values straight as SQLite stores them;
// what they write must be what reading every value as its field's value
// writes, for every kind of value another program may have stored.
#include "pythonreader.h"
#include "scriptedinteraction.h"

#include "database/dataset/sqltable.h"
#include "database/dbmod/exportfile.h"
#include "database/engines/sqliteengine.h"
#include "exporttables.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A record as the scan hands it out, without the values as stored.
class WithoutStoredCells final : public ScannedRecord
{
public:
    explicit WithoutStoredCells(const ScannedRecord &record) : m_record(record) {}
    QVariant value(int column) const override { return m_record.value(column); }
    QVariant storedValue(int column) const override { return m_record.storedValue(column); }
    bool utf8Text(int column, QByteArrayView &text) const override { return m_record.utf8Text(column, text); }
    bool localeText(int column, QString &text) const override { return m_record.localeText(column, text); }
    bool dateTimeParts(int column, QDate &date, QTime &time) const override
    {
        return m_record.dateTimeParts(column, date, time);
    }

private:
    const ScannedRecord &m_record;
};

// The same table whose scan offers no values as stored: the exports then
// take the way of the field values.
class FieldValuesTable : public SqlTable
{
public:
    using SqlTable::SqlTable;

protected:
    int scanRows(int fromRow, const QVector<int> &fields, const ScanVisitor &visit) override
    {
        return SqlTable::scanRows(fromRow, fields,
                                  [&visit](const ScannedRecord &record) { return visit(WithoutStoredCells(record)); });
    }
};

QVariant bytes(const char *text)
{
    return QByteArray(text);
}

class StoredCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<SqliteEngine>(path(u"v.db"_s), SqliteEngine::OpenMode::CreateFile);
        m_engine->open();
        m_engine->exec(u"CREATE TABLE Wert (Id integer primary key, Name varchar(300), Note memo, Count integer, "
                       u"Small smallint, Big bigint, Rate float, Amount currency, Born date, Seen datetime, "
                       u"Hour time, Active logical, Picture image)"_s);
        const double infinity = std::numeric_limits<double>::infinity();
        const QList<QVariant> texts{QVariant(), u""_s, u"Müller"_s, u"Straße €"_s, u"Łódź"_s, u"emoji 😀"_s,
                                    u"a\r\nb"_s, u"a\rb"_s, u" blank "_s, QString(300, u'x'), QString(256, u'€'),
                                    QString(u"ł"_s + QString(300, u'x')), u"<&>_x0041_"_s, u"\u0081\u008D\u0080"_s,
                                    QString(QString(254, u'x') + u"ä"_s), u"nul\0byte"_s};
        const QList<QVariant> numbers{QVariant(), 0, -1, qint64(1) << 31, (qint64(1) << 53) - 1, qint64(1) << 53,
                                      (qint64(1) << 53) + 1, std::numeric_limits<qint64>::min(), 1.5, -0.0, 3.0,
                                      1e300, infinity, -infinity, u"abc"_s, u"12"_s, u""_s, bytes("\x01\x02")};
        const QList<QVariant> dates{QVariant(), u"2019-03-02"_s, u"2019-03-02 16:56:00"_s, u"2019-03-02 00:00:00"_s,
                                    u"2019-03-02T16:56:07.120"_s, u"2019-03-02 16:56"_s, u" 2019-03-02 "_s,
                                    u"2019-03-02\u00A0"_s, u"2019-02-30"_s, u"2020-02-29"_s, u"1900-02-28"_s,
                                    u"1900-03-01"_s, u"1899-12-30 10:11:12"_s, u"0001-01-01"_s, u"0000-01-01"_s,
                                    u"9999-12-31 23:59:59"_s, u"2019-03-02 24:00:00"_s, u"10:11:12"_s,
                                    u"02.03.2019"_s, qint64(20190302), 43526.5, u"2019-03-31 02:30:00"_s,
                                    u"١٩٩٩-03-02"_s, u"2019-03-02 16:56:00.5"_s};
        const QList<QVariant> flags{QVariant(), 0, 1, 2, -1, u"true"_s, u"0"_s, u"x"_s, 1.5};
        for (int row = 0; row < m_rows; ++row) {
            const auto pick = [row](const QList<QVariant> &values, int offset) {
                return values.at((row + offset) % values.size());
            };
            m_engine->exec(u"INSERT INTO Wert VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                           {row + 1, pick(texts, 0), pick(texts, 5), pick(numbers, 0), pick(numbers, 3),
                            pick(numbers, 6), pick(numbers, 9), pick(numbers, 12), pick(dates, 0), pick(dates, 7),
                            pick(dates, 13), pick(flags, 0), row % 4 == 0 ? QVariant(QByteArray::fromHex("0001")) : QVariant()});
        }
        // Texts of bytes that are no UTF-8 in every fifth record.
        const QList<QVariant> bad{bytes("\xFF\xFE bad"), bytes("ok \xC3"), bytes("\xED\xA0\x80"), bytes("caf\xE9")};
        for (int row = 0; row < m_rows; row += 5) {
            m_engine->exec(u"UPDATE Wert SET Name = CAST(? AS TEXT), Note = CAST(? AS TEXT) WHERE Id = ?"_s,
                           {bad.at(row % bad.size()), bad.at((row + 1) % bad.size()), row + 1});
        }
        m_stored = std::make_unique<SqlTable>(m_engine.get(), u"Wert"_s);
        m_stored->open();
        m_values = std::make_unique<FieldValuesTable>(m_engine.get(), u"Wert"_s);
        m_values->open();
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // What exporting table to name writes, and the messages it shows.
    QStringList exported(SqlTable &table, const QString &name)
    {
        m_ui.messages.clear();
        EXPECT_EQ(DBExportFile(&table, path(name), QString(), QString(), 0), table.recordCount());
        QStringList shown;
        for (const ScriptedInteraction::Shown &message : std::as_const(m_ui.messages))
            shown.append(message.text);
        return shown;
    }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteEngine> m_engine;
    std::unique_ptr<SqlTable> m_stored;
    std::unique_ptr<SqlTable> m_values;
    const int m_rows = 72;
};

} // namespace

TEST_F(StoredCells, XlsCellsAreTheFieldValuesCells)
{
    EXPECT_EQ(exported(*m_stored, u"stored.xls"_s), exported(*m_values, u"values.xls"_s));
    const QByteArray stored = readAll(path(u"stored.xls"_s));
    EXPECT_GT(stored.size(), 1000);
    EXPECT_EQ(stored.toHex(' '), readAll(path(u"values.xls"_s)).toHex(' '));
}

TEST_F(StoredCells, XlsxCellsAreTheFieldValuesCells)
{
    EXPECT_EQ(exported(*m_stored, u"stored.xlsx"_s), exported(*m_values, u"values.xlsx"_s));
    const std::optional<QByteArray> stored = ReadWithPython(u"xlsxsheet.py"_s, path(u"stored.xlsx"_s));
    if (!stored)
        GTEST_SKIP() << "Python's zipfile is not available";
    EXPECT_GT(stored->size(), 1000);
    EXPECT_EQ(*stored, ReadWithPython(u"xlsxsheet.py"_s, path(u"values.xlsx"_s)).value_or(QByteArray()));
}
