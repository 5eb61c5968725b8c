#include "database/dataset/memtable.h"
#include "database/dataset/sqltable.h"
#include "database/dbmod/blobs.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/fieldvalues.h"
#include "database/engines/sqliteengine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

const QByteArray pngHead = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");

// One field of every class; the same columns as a SQLite table.
class ValueTables
{
public:
    ValueTables()
    {
        mem.addFieldDef(QStringLiteral("Id"), FieldType::AutoInc);
        mem.addFieldDef(QStringLiteral("Name"), FieldType::String, 30);
        mem.addFieldDef(QStringLiteral("Count"), FieldType::Integer);
        MemTable::FieldDef amount;
        amount.name = QStringLiteral("Amount");
        amount.type = FieldType::Float;
        amount.precision = 2;
        mem.addFieldDef(amount);
        mem.addFieldDef(QStringLiteral("Price"), FieldType::Currency);
        mem.addFieldDef(QStringLiteral("Born"), FieldType::Date);
        mem.addFieldDef(QStringLiteral("Stamp"), FieldType::DateTime);
        mem.addFieldDef(QStringLiteral("Flag"), FieldType::Boolean);
        mem.addFieldDef(QStringLiteral("Note"), FieldType::Memo);
        mem.addFieldDef(QStringLiteral("Picture"), FieldType::Blob);
        mem.addFieldDef(QStringLiteral("Big"), FieldType::LargeInt);
        mem.createDataSet();

        engine = std::make_unique<SqliteEngine>(folder.filePath(QStringLiteral("values.db")),
                                                SqliteEngine::OpenMode::CreateFile);
        engine->open();
        engine->exec(QStringLiteral(
            "CREATE TABLE Vals (Id integer primary key autoincrement, Name varchar(30), Count integer, "
            "Amount double(8,2), Price currency, Born date, Stamp datetime, Flag logical, Note memo, Picture image, "
            "Big bigint)"));
        sql = std::make_unique<SqlTable>(engine.get(), QStringLiteral("Vals"));
        sql->open();
    }

    QList<DataSet *> both() { return {&mem, sql.get()}; }

    MemTable mem;
    QTemporaryDir folder;
    std::unique_ptr<SqliteEngine> engine;
    std::unique_ptr<SqlTable> sql;
};

QString kindName(DataSet *dataSet)
{
    return dataSet->kind() == DataSet::Kind::Memory ? QStringLiteral("MemTable") : QStringLiteral("SqlTable");
}

} // namespace

TEST(FieldTypes, LettersAndIndexes)
{
    ValueTables tables;
    struct Case { const char *field; const char *letter; const char *raw; };
    const Case cases[] = {
        {"Id", "n", "a"}, {"Name", "s", "s"}, {"Count", "n", "i"}, {"Amount", "n", "f"}, {"Price", "n", "c"},
        {"Born", "d", "d"}, {"Stamp", "d", "d"}, {"Flag", "b", "b"}, {"Note", "m", "m"}, {"Picture", "x", "x"},
        {"Big", "n", "i"}, {"Nope", "", ""}, {"3", "n", "f"}, {"", "n", "a"}, {"1", "s", "s"}, {"99", "", ""},
    };
    for (DataSet *dataSet : tables.both()) {
        for (const Case &c : cases) {
            EXPECT_EQ(FieldTypeLetter(dataSet, QString::fromLatin1(c.field)), QString::fromLatin1(c.letter))
                << c.field << " on " << kindName(dataSet).toStdString();
            EXPECT_EQ(RawFieldTypeLetter(dataSet, QString::fromLatin1(c.field)), QString::fromLatin1(c.raw))
                << c.field << " on " << kindName(dataSet).toStdString();
        }
    }
}

TEST(FieldTypes, IsFieldType)
{
    ValueTables tables;
    struct Case { const char *field; const char *spec; bool expected; };
    const Case cases[] = {
        {"Note", "memo", true}, {"Note", "MEMO", true}, {"Amount", "c", false}, {"Price", "i", true},
        {"Price", "c", true}, {"Count", "c", false}, {"Count", "i,n", true}, {"Id", "i,n", true},
        {"Id", "a", true}, {"Amount", "n", true}, {"Amount", "f", true}, {"Price", "i,n", true},
        {"Born", "date", true}, {"Stamp", "date", true}, {"Stamp", "time", true}, {"Born", "d", true},
        {"Name", "s", true}, {"Name", "n", false}, {"Flag", "b", true}, {"Picture", "x", true},
        {"Picture", "blob", true}, {"Nope", "s", false}, {"Count", "int", true}, {"Big", "n", true}, {"Big", "i", true},
    };
    for (DataSet *dataSet : tables.both()) {
        for (const Case &c : cases)
            EXPECT_EQ(IsFieldType(dataSet, QString::fromLatin1(c.field), QString::fromLatin1(c.spec)), c.expected)
                << c.field << " " << c.spec << " on " << kindName(dataSet).toStdString();
    }
}

TEST(DateLiterals, DialectsAndMidnight)
{
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 30));
    const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0));
    struct Case { const char *dialect; bool withTime; QDateTime value; const char *expected; };
    const Case cases[] = {
        {"Acc", false, afternoon, "#2024-03-05#"},
        {"SQL", false, afternoon, "'2024-03-05'"},
        {"MySQL", false, afternoon, "'2024-03-05'"},
        {"mssql", false, afternoon, "'5/3/2024'"},
        {"FBD", false, afternoon, "2024-03-05"},
        {"Acc", true, afternoon, "#2024-03-05 14:30:00#"},
        {"Acc", true, midnight, "#2024-03-05#"},
        {"MSSQL", true, afternoon, "'5/3/2024 14:30:00'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SqlDateLiteral(c.withTime, QString::fromLatin1(c.dialect), c.value), QString::fromLatin1(c.expected))
            << c.dialect;
    EXPECT_EQ(SqlDateLiteralOfText(QStringLiteral("05.03.2024 14:30"), true, QStringLiteral("Acc")),
              QStringLiteral("#2024-03-05 14:30:00#"));
    EXPECT_EQ(SqlDateLiteralOfText(QStringLiteral("kein Datum"), false, QStringLiteral("Acc")),
              QStringLiteral("#1899-12-30#"));
}

TEST(PutFieldValue, ConvertsByTypeLetter)
{
    ValueTables tables;
    struct Case { const char *field; QVariant value; QVariant stored; };
    const QList<Case> cases = {
        {"Amount", QStringLiteral("1,5"), 1.5},
        {"Amount", QStringLiteral("1.5"), 1.5},
        {"Amount", QStringLiteral("\"1,5\""), 1.5},
        {"Amount", 2.25, 2.25},
        {"Count", QStringLiteral("42"), 42},
        {"Price", QStringLiteral("1'234.50"), 1234.5},
        {"Flag", QStringLiteral("ja"), true},
        {"Flag", QStringLiteral("nein"), false},
        {"Born", QStringLiteral("24.12.2020"), QDate(2020, 12, 24)},
        {"Stamp", QStringLiteral("24.12.2020 18:05"), QDateTime(QDate(2020, 12, 24), QTime(18, 5))},
        {"Note", QStringLiteral("a|b"), QStringLiteral("a\r\nb")},
        {"Note", QStringLiteral("a<br>b<br>c"), QStringLiteral("a\r\nb\r\nc")},
        {"Note", QStringLiteral("a,b"), QStringLiteral("a,b")},
        {"Note", QStringLiteral("a;b"), QStringLiteral("a;b")},
        {"Name", QStringLiteral("\"Zitat\""), QStringLiteral("Zitat")},
        {"Picture", QStringLiteral("0x4142"), QByteArray("AB")},
        {"Picture", QByteArray::fromHex("00FF8141"), QByteArray::fromHex("00FF8141")},
        {"Picture", QByteArray("0x41"), QByteArray("0x41")},
        {"Born", QDate(2024, 3, 5), QDate(2024, 3, 5)},
        {"Stamp", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 45)), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 45))},
    };
    for (DataSet *dataSet : tables.both()) {
        dataSet->append();
        dataSet->post();
        for (const Case &c : cases) {
            EXPECT_TRUE(PutFieldValue(dataSet, QString::fromLatin1(c.field), c.value)) << c.field;
            dataSet->post();
            EXPECT_EQ(dataSet->fieldByName(QString::fromLatin1(c.field))->value(), c.stored)
                << c.field << " on " << kindName(dataSet).toStdString();
        }
    }
}

TEST(PutFieldValue, ClearsOnEmptyTextsAndNoDates)
{
    ValueTables tables;
    for (DataSet *dataSet : tables.both()) {
        dataSet->append();
        dataSet->fieldByName(QStringLiteral("Amount"))->setValue(3.0);
        dataSet->fieldByName(QStringLiteral("Born"))->setValue(QDate(2000, 1, 1));
        dataSet->post();
        EXPECT_TRUE(PutFieldValue(dataSet, QStringLiteral("Amount"), QString()));
        EXPECT_TRUE(PutFieldValue(dataSet, QStringLiteral("Born"), QStringLiteral("kein Datum")));
        dataSet->post();
        EXPECT_TRUE(dataSet->fieldByName(QStringLiteral("Amount"))->isNull());
        EXPECT_TRUE(dataSet->fieldByName(QStringLiteral("Born"))->isNull());

        EXPECT_FALSE(PutFieldValue(dataSet, QStringLiteral("Nope"), QStringLiteral("1")));
        EXPECT_EQ(dataSet->state(), DataSet::State::Browse);
        EXPECT_TRUE(PutFieldValue(dataSet, QStringLiteral("Big"), QStringLiteral("9007199254740993")));
        EXPECT_EQ(dataSet->fieldByName(QStringLiteral("Big"))->value(), QVariant(qlonglong(9007199254740993LL)));
        dataSet->post();
        dataSet->setReadOnly(true);
        EXPECT_FALSE(PutFieldValue(dataSet, QStringLiteral("Name"), QStringLiteral("x")));
    }
    MemTable empty;
    empty.addFieldDef(QStringLiteral("Name"), FieldType::String, 10);
    empty.createDataSet();
    EXPECT_FALSE(PutFieldValue(&empty, QStringLiteral("Name"), QStringLiteral("x")));
    EXPECT_EQ(empty.recordCount(), 0);
}

TEST(FieldTexts, ExportAndDisplayTexts)
{
    ValueTables tables;
    for (DataSet *dataSet : tables.both()) {
        dataSet->append();
        dataSet->post();
        struct Case { const char *field; QVariant value; const char *exported; const char *shown; };
        const QList<Case> cases = {
            {"Price", 12.5, "12,50", "12,5"},
            {"Amount", 3.14159, "3,14", "3,14159"},
            {"Count", 7, "7", "7"},
            {"Born", QDate(2024, 3, 5), "05.03.2024", "05.03.2024"},
            {"Picture", QByteArray("AB"), "0x4142", "AB"},
            {"Picture", QVariant(), "", ""},
            {"Name", QStringLiteral("Zoë"), "Zoë", "Zoë"},
        };
        for (const Case &c : cases) {
            dataSet->edit();
            dataSet->fieldByName(QString::fromLatin1(c.field))->setValue(c.value);
            dataSet->post();
            EXPECT_EQ(FieldAsText(dataSet, QString::fromLatin1(c.field)), QString::fromUtf8(c.exported))
                << c.field << " on " << kindName(dataSet).toStdString();
            EXPECT_EQ(FieldValueText(dataSet, QString::fromLatin1(c.field)), QString::fromUtf8(c.shown))
                << c.field << " on " << kindName(dataSet).toStdString();
        }
        EXPECT_EQ(FieldAsText(dataSet, QStringLiteral("Nope")), QString());
    }
}

TEST(FieldTexts, NullValuesReadAsZero)
{
    ValueTables tables;
    for (DataSet *dataSet : tables.both()) {
        dataSet->append();
        dataSet->post();
        EXPECT_EQ(FieldValueOrZero(dataSet, QStringLiteral("Amount")), QVariant(0));
        EXPECT_EQ(FieldValueOrZero(dataSet, QStringLiteral("Born")), QVariant(0));
        EXPECT_EQ(FieldValueOrZero(dataSet, QStringLiteral("Flag")), QVariant(false));
        EXPECT_EQ(FieldValueOrZero(dataSet, QStringLiteral("Name")), QVariant(QString()));
        EXPECT_EQ(FieldValueOrZero(dataSet, QStringLiteral("Nope")), QVariant(QString()));
        EXPECT_EQ(FieldValueOrZero(dataSet, QStringLiteral("Id")).toLongLong(), 1);
    }
}

TEST(Blobs, ContentHexAndFiles)
{
    ValueTables tables;
    for (DataSet *dataSet : tables.both()) {
        const QString kind = kindName(dataSet);
        dataSet->append();
        dataSet->post();
        EXPECT_EQ(BlobSize(dataSet, QStringLiteral("Picture")), 0);
        const QString nothing = tables.folder.filePath(kind + QStringLiteral("-nothing.bin"));
        EXPECT_FALSE(SaveBlobToFile(dataSet, QStringLiteral("Picture"), nothing));
        EXPECT_FALSE(QFile::exists(nothing));
        EXPECT_FALSE(SaveBlobToFile(dataSet, QStringLiteral("Name"), nothing));

        dataSet->edit();
        EXPECT_TRUE(HexToBlob(QStringLiteral("0X") + QString::fromLatin1(pngHead.toHex()), dataSet, QStringLiteral("Picture")));
        dataSet->post();
        EXPECT_EQ(BlobSize(dataSet, QStringLiteral("Picture")), pngHead.size());
        EXPECT_EQ(BlobFileType(dataSet, QStringLiteral("Picture")), QStringLiteral("png"));
        EXPECT_EQ(BlobToHex(dataSet, QStringLiteral("Picture")), QString::fromLatin1(pngHead.toHex().toUpper()));
        EXPECT_FALSE(HexToBlob(QStringLiteral("4142"), dataSet, QStringLiteral("Picture")));   // not editing

        const QString saved = tables.folder.filePath(kind + QStringLiteral("-picture.bin"));
        EXPECT_TRUE(SaveBlobToFile(dataSet, QStringLiteral("Picture"), saved));
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), pngHead);

        EXPECT_TRUE(LoadBlobFromFile(dataSet, QStringLiteral("Picture"), QString()));
        dataSet->post();
        EXPECT_TRUE(dataSet->fieldByName(QStringLiteral("Picture"))->isNull());
        EXPECT_TRUE(LoadBlobFromFile(dataSet, QStringLiteral("Picture"), saved));
        dataSet->post();
        EXPECT_EQ(dataSet->fieldByName(QStringLiteral("Picture"))->value().toByteArray(), pngHead);
        EXPECT_FALSE(LoadBlobFromFile(dataSet, QStringLiteral("Picture"), saved + QStringLiteral(".missing")));
    }
    MemTable empty;
    empty.addFieldDef(QStringLiteral("Data"), FieldType::Blob);
    empty.createDataSet();
    EXPECT_TRUE(StoreBlobContent(&empty, QStringLiteral("Data"), "xyz"));   // "editadd" appends
    EXPECT_EQ(empty.state(), DataSet::State::Insert);
    empty.post();
    EXPECT_EQ(BlobSize(&empty, QStringLiteral("Data")), 3);
}
