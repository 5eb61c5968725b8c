#include "backends.h"
#include "exporttables.h"
#include "scriptedinteraction.h"

#include "database/dataset/sqltable.h"
#include "database/dbmod/backup.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/recordcopy.h"
#include "database/engines/sqliteengine.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <zlib.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Every record's values, in order, as (type, value) pairs, so that a null
// and an empty text differ and bytes are compared exactly.
QList<QVariantList> contents(DataSet &dataSet, int skipFields = 0)
{
    QList<QVariantList> rows;
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        QVariantList row;
        for (int i = skipFields; i < dataSet.fieldCount(); ++i)
            row.append(dataSet.field(i)->value());
        rows.append(row);
    }
    return rows;
}

class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DBErrorList().clear();
        m_table = makeMixedTable();
        QByteArray binary;
        for (int i = 0; i < 256; ++i)
            binary.append(static_cast<char>(i));
        appendMixed(*m_table, u"Müller"_s, 12.5, u"zwei\r\nZeilen"_s, binary);
        appendMixed(*m_table, QString(u""_s), 0, u""_s, QByteArray(""));
        appendMixed(*m_table, u"Ωmega"_s, -1.25, QString());
        m_table->first();
        m_table->edit();
        m_table->fieldByName(u"Born"_s)->setValue(QDate(1970, 3, 5));
        m_table->fieldByName(u"Active"_s)->setValue(true);
        m_table->post();
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
    std::unique_ptr<MemTable> m_table;
};

} // namespace

TEST_F(BackupTest, RestoreReproducesEveryRecordAndRenumbersTheCounter)
{
    m_table->setRecNo(2);
    ASSERT_TRUE(DBBackup(m_table.get(), nullptr, path("t.bak"), true));
    EXPECT_EQ(m_table->recNo(), 2);
    EXPECT_EQ(m_ui.lastText(), u"Backup erstellt: "_s + path("t.bak"));

    std::unique_ptr<MemTable> restored = makeMixedTable();
    appendMixed(*restored, u"schon da"_s, 1, QString());
    EXPECT_EQ(DBRestore(path("t.bak"), restored.get()), 3);
    QList<QVariantList> rows = contents(*restored, 1);
    rows.removeFirst();
    EXPECT_EQ(rows, contents(*m_table, 1));
    restored->last();
    EXPECT_EQ(restored->field(0)->value().toInt(), 4);

    // An empty text stays empty and a null stays null.
    restored->setRecNo(3);
    EXPECT_FALSE(restored->fieldByName(u"Note"_s)->isNull());
    EXPECT_EQ(restored->fieldByName(u"Note"_s)->value().toString(), QString());
    restored->setRecNo(4);
    EXPECT_TRUE(restored->fieldByName(u"Note"_s)->isNull());

    EXPECT_EQ(DBRestore(path("fehlt.bak"), restored.get()), -1);
}

TEST_F(BackupTest, ATargetTableReceivesTheCopyAndSavesTheSameFile)
{
    MemTable target;
    ASSERT_TRUE(DBBackup(m_table.get(), &target, path("t.bak"), false));
    EXPECT_TRUE(m_ui.messages.isEmpty());
    EXPECT_EQ(target.recordCount(), 3);
    EXPECT_EQ(contents(target, 1), contents(*m_table, 1));
    std::unique_ptr<MemTable> restored = makeMixedTable();
    EXPECT_EQ(DBRestore(path("t.bak"), restored.get()), 3);
    EXPECT_EQ(contents(*restored, 1), contents(*m_table, 1));
}

TEST_F(BackupTest, SqliteTableRoundTripWithBlobsMemosAndNulls)
{
    SqliteEngine engine(path("b.db"), SqliteEngine::OpenMode::CreateFile);
    engine.open();
    engine.exec(u"CREATE TABLE Doc (Id integer primary key autoincrement, Name varchar(20) not null, "
                u"Note memo, Data image, Price currency, Stamp datetime, Flag logical)"_s);
    SqlTable source(&engine, u"Doc"_s);
    source.open();
    const QByteArray binary("\x00\x01\xFF\r\n\x00", 6);
    const QVariantList rows[] = {
        {u"eins"_s, u"a\r\nb"_s, binary, 12.5, QDateTime(QDate(2024, 3, 5), QTime(14, 30)), true},
        {u"zwei"_s, u""_s, QVariant(), QVariant(), QVariant(), false},
        {u"drei"_s, QVariant(), QByteArray(), 0.0, QDateTime(QDate(1999, 12, 31), QTime(0, 0)), QVariant()},
    };
    for (const QVariantList &row : rows) {
        source.append();
        for (int i = 0; i < row.size(); ++i) {
            if (!row.at(i).isNull())
                source.field(i + 1)->setValue(row.at(i));
        }
        source.post();
    }
    ASSERT_TRUE(DBBackup(&source, nullptr, path("doc.bak"), false));
    engine.exec(u"CREATE TABLE Doc2 (Id integer primary key autoincrement, Name varchar(20) not null, "
                u"Note memo, Data image, Price currency, Stamp datetime, Flag logical)"_s);
    SqlTable target(&engine, u"Doc2"_s);
    target.open();
    EXPECT_EQ(DBRestore(path("doc.bak"), &target), 3);
    EXPECT_EQ(contents(target), contents(source));
}

namespace {

// The file's first record chunk: where it starts, after the header and the
// field definitions.
qsizetype recordChunk(const QByteArray &file)
{
    constexpr qsizetype Header = 22;
    return Header + 9 + qFromLittleEndian<quint32>(file.constData() + Header + 1);
}

// The first record chunk with its length (at 1) or its record count (at 5)
// claiming value, its check sum still right for what it holds.
QByteArray withRecordChunkField(QByteArray file, qsizetype offset, quint32 value)
{
    const qsizetype at = recordChunk(file);
    const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 1);
    qToLittleEndian(value, file.data() + at + offset);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(file.constData() + at), 5 + size));
    qToLittleEndian(crc, file.data() + at + 5 + size);
    return file;
}

} // namespace

TEST_F(BackupTest, ADamagedBackupIsRefusedWhole)
{
    ASSERT_TRUE(DBBackup(m_table.get(), nullptr, path("good.bak"), false));
    const QByteArray good = readAll(path("good.bak"));
    ASSERT_GT(good.size(), 100);
    struct Case
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"cut in the records", good.left(good.size() / 2)},
        {"end chunk missing", good.left(good.size() - 10)},
        {"one byte short", good.left(good.size() - 1)},
        {"header only", good.left(22)},
        {"empty", QByteArray()},
        {"not a backup", QByteArray("Name;City\r\nMüller;Zürich\r\n")},
        {"bit flipped", [&] { QByteArray b = good; b[good.size() / 2] = char(b[good.size() / 2] ^ 0x10); return b; }()},
        {"trailing data", good + good.right(20)},
        {"newer version", [&] { QByteArray b = good; b[18] = 2; return b; }()},
        {"a chunk longer than the file", withRecordChunkField(good, 1, 1u << 30)},
        {"2^31 records claimed", withRecordChunkField(good, 5, 1u << 31)},
    };
    for (const Case &c : cases) {
        QFile file(path("bad.bak"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        std::unique_ptr<MemTable> target = makeMixedTable();
        EXPECT_THROW(DBRestore(path("bad.bak"), target.get()), DatabaseError) << c.name;
        EXPECT_EQ(target->recordCount(), 0) << c.name;
    }
}

TEST_F(BackupTest, AFailedBackupSaysSoAndKeepsTheOldFile)
{
    QFile old(path("keep.bak"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("alt");
    old.close();
    FailingTable broken(3, 1);
    EXPECT_FALSE(DBBackup(&broken, nullptr, path("keep.bak"), true));
    EXPECT_EQ(m_ui.lastText(), u"Fehler Backup: "_s + path("keep.bak"));
    EXPECT_EQ(m_ui.messages.last().type, Interaction::DialogType::Error);
    EXPECT_FALSE(LastDBError().isEmpty());
    EXPECT_EQ(readAll(path("keep.bak")), QByteArray("alt"));

    MemTable closed;
    EXPECT_FALSE(DBBackup(&closed, nullptr, path("keep.bak"), true));
}

TEST_F(BackupTest, ABackupToAFifoLeavesTheFifo)
{
    const QString fifo = path("pipe.cds");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(DBBackup(m_table.get(), nullptr, fifo, true));
    EXPECT_EQ(m_ui.messages.last().type, Interaction::DialogType::Error);
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
    EXPECT_TRUE(LastDBError().contains(u"keine gewöhnliche Datei"_s)) << LastDBError().toStdString();
}

TEST_F(BackupTest, EveryChangedOrMissingByteIsNoticedBeforeAnyRecordIsAppended)
{
    MemTable small;
    small.addFieldDef(u"Name"_s, FieldType::String, 10);
    small.addFieldDef(u"Count"_s, FieldType::Integer);
    small.createDataSet();
    for (int i = 0; i < 3; ++i) {
        small.append();
        small.field(0)->setValue(u"n%1"_s.arg(i));
        small.field(1)->setValue(i);
        small.post();
    }
    ASSERT_TRUE(DBBackup(&small, nullptr, path("small.bak"), false));
    const QByteArray good = readAll(path("small.bak"));
    int refused = 0;
    for (qsizetype at = 0; at <= good.size(); ++at) {
        const QByteArray variants[] = {good.left(at),
                                       at < good.size() ? QByteArray(good).replace(at, 1, QByteArray(1, char(good.at(at) ^ 0x5A)))
                                                        : good + '\0'};
        for (const QByteArray &bytes : variants) {
            if (bytes == good)
                continue;
            QFile file(path("bad.bak"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            MemTable target;
            DBCopyFieldDefs(&small, target);
            target.createDataSet();
            EXPECT_THROW(DBRestore(path("bad.bak"), &target), DatabaseError) << "byte " << at;
            EXPECT_EQ(target.recordCount(), 0) << "byte " << at;
            ++refused;
        }
    }
    EXPECT_EQ(refused, 2 * good.size() + 1);
}
