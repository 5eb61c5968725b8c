#include "jetfixture.h"

#include "database/engines/jetheader.h"
#include "database/engines/sqliteengine.h"
#include "database/jet/jettakeover.h"
#include "database/schema/schemas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray contents(const QString &file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

void write(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

class JetTakeOver : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_dir;
};

TEST_F(JetTakeOver, TheHeaderTellsAJetFileNotTheName)
{
    QFile::copy(JetFixture::sampleFile(), path("Kunden.db"));
    {
        SqliteEngine db(path("office.mdb"), SqliteEngine::OpenMode::CreateFile);
        db.open();
    }
    const QByteArray lead("\x00\x01\x00\x00", 4);
    write(path("jet4.mdb"), lead + QByteArray("Standard Jet DB\x00\x01", 17) + QByteArray(2000, '\0'));
    write(path("ace.accdb"), lead + QByteArray("Standard ACE DB\x00\x02", 17));
    write(path("cut.mdb"), lead + QByteArray("Standard Jet"));
    write(path("other.mdb"), lead + QByteArray("Standard Bogus DB"));
    const struct
    {
        const char *file;
        bool jet;
    } cases[] = {
        {"Kunden.db", true}, {"jet4.mdb", true}, {"ace.accdb", true},  {"office.mdb", false},
        {"cut.mdb", false},  {"other.mdb", false}, {"missing.mdb", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsJetFile(path(c.file)), c.jet) << c.file;
}

TEST_F(JetTakeOver, TheOriginalIsKeptBesideTheNewDatabase)
{
    const QByteArray original = contents(JetFixture::sampleFile());
    write(path("office.mdb"), original);
    QStringList seen;
    // While the reader works between two reports, the last one comes again.
    const QList<JetTableCopy> copies = TakeOverJetDatabase(path("office.mdb"), OfficeSchema(), [&](const QString &table, qint64 done, qint64 total) {
        if (!seen.contains(table))
            seen.append(table);
        EXPECT_LE(done, total) << table.toStdString();
        return true;
    });
    EXPECT_EQ(contents(path("office.jet")), original);
    EXPECT_FALSE(IsJetFile(path("office.mdb")));
    EXPECT_EQ(copies.size(), 9);
    EXPECT_EQ(seen.size(), 10);
    EXPECT_EQ(seen.value(0), QString()) << "the wait begins with the reading of the file";
    {
        SqliteEngine db(path("office.mdb"));
        db.open();
        EXPECT_EQ(db.tableNames().size(), 9);
        const auto count = db.query(QStringLiteral("select count(*) from [Order Details]"));
        ASSERT_TRUE(count->next());
        EXPECT_EQ(count->value(0).toInt(), 2155);
    }
    EXPECT_EQ(files(), (QStringList{QStringLiteral("office.jet"), QStringLiteral("office.mdb")}));
}

TEST_F(JetTakeOver, AFailureLeavesTheOriginalWhereAndAsItWas)
{
    const QByteArray original = contents(JetFixture::sampleFile());
    // A schema whose Shippers table cannot hold the names of the sample.
    const QStringList narrow{QStringLiteral("[Tables]"), QStringLiteral("Shippers"), QStringLiteral("[Shippers]"),
                             QStringLiteral("ShipperID,integer"), QStringLiteral("CompanyName,varchar,5"),
                             QStringLiteral("Phone,varchar,24")};
    const struct
    {
        const char *name;
        QStringList schema;
        bool jetExists;
        const char *messagePart;
    } cases[] = {
        {"narrow", narrow, false, "länger als die 5 Zeichen"},
        {"stopped", OfficeSchema(), false, "Abgebrochen"},
        {"taken", OfficeSchema(), true, "gibt es schon"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Address.mdb"));
        write(file, original);
        if (c.jetExists)
            write(dir.filePath(QStringLiteral("Address.jet")), "ein anderer Inhalt");
        const QStringList before = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        try {
            TakeOverJetDatabase(file, c.schema, [](const QString &table, qint64, qint64) { return table != u"Employees"; });
            ADD_FAILURE() << c.name;
        } catch (const DatabaseError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.messagePart))) << c.name << ": " << error.message().toStdString();
        }
        EXPECT_EQ(contents(file), original) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), before) << c.name;
    }
}

TEST_F(JetTakeOver, ASqliteFileIsNotTakenOver)
{
    {
        SqliteEngine db(path("office.mdb"), SqliteEngine::OpenMode::CreateFile);
        db.open();
    }
    const QByteArray before = contents(path("office.mdb"));
    EXPECT_THROW(TakeOverJetDatabase(path("office.mdb"), OfficeSchema()), DatabaseError);
    EXPECT_EQ(contents(path("office.mdb")), before);
    EXPECT_FALSE(QFile::exists(path("office.jet")));
}

} // namespace
