#include "jetfixture.h"

#include "database/adolib/adolib.h"
#include "database/engines/sqliteengine.h"
#include "database/jet/jetfile.h"
#include "database/jet/jetmigration.h"
#include "commandlinerun.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray digest(const QString &file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
}

const QStringList SampleTables{
    QStringLiteral("Order Details"), QStringLiteral("Orders"),    QStringLiteral("Products"),
    QStringLiteral("Shippers"),      QStringLiteral("Categories"), QStringLiteral("Customers"),
    QStringLiteral("Employees"),     QStringLiteral("Suppliers"), QStringLiteral("Umsätze")};

class JetMigrate : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QString firstValue(const QString &file, const QString &sql)
    {
        SqliteEngine db(file);
        db.open();
        const auto cursor = db.query(sql);
        return cursor->next() ? cursor->value(0).toString() : QStringLiteral("(keiner)");
    }

    QTemporaryDir m_dir;
};

TEST_F(JetMigrate, ReadsTheSampleAsAJet3File)
{
    JetFile jet(JetFixture::sampleFile());
    EXPECT_EQ(jet.version(), 3);
    EXPECT_EQ(jet.tableNames(), SampleTables);
    const auto details = jet.table(QStringLiteral("Order Details"));
    QStringList kinds;
    for (const JetColumn &column : details->columns())
        kinds.append(column.name + u':' + column.typeName);
    EXPECT_EQ(kinds.join(u' '), u"OrderID:Long Integer ProductID:Long Integer UnitPrice:Währung Quantity:Integer Discount:Single");
}

TEST_F(JetMigrate, EveryTableArrivesAsMdbExportPrintsIt)
{
    REQUIRE_MDB_EXPORT();
    const QString source = JetFixture::sampleFile();
    const QByteArray before = digest(source);
    const ToolRun result = run({QStringLiteral("migrate"), source, path("target.db")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(digest(source), before) << "the Jet file must stay as it was";

    SqliteEngine db(path("target.db"));
    db.open();
    QStringList lines;
    for (const QString &table : SampleTables) {
        const QList<QStringList> expected = JetFixture::mdbExport(source, table);
        const QList<QStringList> got = JetFixture::migrated(db, source, table);
        ASSERT_EQ(got.size(), expected.size()) << table.toStdString();
        for (qsizetype row = 0; row < got.size(); ++row)
            ASSERT_EQ(got.at(row), expected.at(row)) << table.toStdString() << " record " << row + 1;
        lines.append(QStringLiteral("%1: %2 gelesen, %2 geschrieben").arg(table).arg(expected.size()));
    }
    EXPECT_EQ(result.out, lines.join(u'\n') + u'\n');
}

TEST_F(JetMigrate, DatesCurrencyAndUmlautsAreExact)
{
    ASSERT_EQ(run({QStringLiteral("migrate"), JetFixture::sampleFile(), path("t.db")}).exitCode, 0);
    const QString db = path("t.db");
    const struct
    {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"select CompanyName from Suppliers where SupplierID = 11", "Heli Süßwaren GmbH & Co. KG"},
        {"select Address from Suppliers where SupplierID = 11", "Tiergartenstraße 5"},
        {"select ShipCity from [Umsätze] where OrderID = 10337", "München"},
        {"select OrderDate from [Umsätze] where OrderID = 10337", "1994-11-24 00:00:00"},
        {"select printf('%.4f', Freight) from [Umsätze] where OrderID = 10337", "108.2600"},
        {"select printf('%.4f', UnitPrice) from [Order Details] where OrderID = 10248 and ProductID = 72", "34.8000"},
        {"select BirthDate from Employees where EmployeeID = 1", "1948-12-08 00:00:00"},
        {"select typeof(Discontinued) from Products limit 1", "integer"},
        {"select count(*) from [Order Details]", "2155"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(firstValue(db, QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
    // A memo over several lines keeps its line breaks.
    EXPECT_TRUE(firstValue(db, QStringLiteral("select Address from Employees where EmployeeID = 1")).contains(u'\n'));
}

TEST_F(JetMigrate, TablesListedAreTheOnlyOnesCopied)
{
    const ToolRun result = run({QStringLiteral("migrate"), JetFixture::sampleFile(), path("t.db"), QStringLiteral("--tables"),
                                QStringLiteral("umsätze,Order Details")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"Order Details: 2155 gelesen, 2155 geschrieben\nUmsätze: 830 gelesen, 830 geschrieben\n");
    SqliteEngine db(path("t.db"));
    db.open();
    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("Order Details"), QStringLiteral("Umsätze")}));
}

TEST_F(JetMigrate, RefusalsCopyNothing)
{
    QFile sqlite(path("plain.db"));
    {
        SqliteEngine db(path("plain.db"), SqliteEngine::OpenMode::CreateFile);
        db.open();
        db.exec(QStringLiteral("create table x (a integer)"));
    }
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char *errorPart;
    } cases[] = {
        {{QStringLiteral("migrate"), JetFixture::sampleFile(), path("t.db"), QStringLiteral("--tables"), QStringLiteral("Orders,Kunden")},
         1, "Die Tabelle \"Kunden\" gibt es"},
        {{QStringLiteral("migrate"), path("plain.db"), path("t.db")}, 1, "keine lesbare Access-Datenbank"},
        {{QStringLiteral("migrate"), path("missing.mdb"), path("t.db")}, 1, "gibt es nicht"},
        {{QStringLiteral("migrate"), JetFixture::sampleFile()}, 2, "Aufruf"},
        {{QStringLiteral("migrate"), JetFixture::sampleFile(), path("t.db"), QStringLiteral("--filter"), QStringLiteral("x")},
         2, "Die Option --filter"},
    };
    for (const auto &c : cases) {
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.errorPart))) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("t.db"))) << c.arguments.join(u' ').toStdString();
    }
}

// Pages of the sample blanked: a data page of Products, an OLE page of Employees.
TEST_F(JetMigrate, ADamagedFileCopiesNothing)
{
    QFile sample(JetFixture::sampleFile());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray original = sample.readAll();
    const struct
    {
        int page;
        const char *messagePart;
    } cases[] = {
        {570, "Tabelle \"Products\": nur 45 von 77 Datensätzen sind lesbar; die Datei ist beschädigt."},
        {124, "Der Wert des Feldes \"Photo\" in der Tabelle \"Employees\" ist unvollständig"},
    };
    for (const auto &c : cases) {
        QByteArray damaged = original;
        damaged.replace(c.page * 2048, 2048, QByteArray(2048, '\0'));
        QFile file(path("damaged.mdb"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        // A new target is not made; one that was there keeps what it had,
        // without the tables before the damaged one.
        const ToolRun result = run({QStringLiteral("migrate"), path("damaged.mdb"), path("new.db")});
        EXPECT_EQ(result.exitCode, 1) << c.page;
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.messagePart))) << result.err.toStdString();
        EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("new.db*")}, QDir::Files), QStringList()) << c.page;
        {
            SqliteEngine db(path("t.db"), SqliteEngine::OpenMode::CreateFile);
            db.open();
            db.exec(QStringLiteral("create table Kept (Id integer)"));
            db.exec(QStringLiteral("insert into Kept values (1)"));
        }
        EXPECT_EQ(run({QStringLiteral("migrate"), path("damaged.mdb"), path("t.db")}).exitCode, 1) << c.page;
        SqliteEngine db(path("t.db"));
        db.open();
        EXPECT_EQ(db.tableNames(), QStringList{QStringLiteral("Kept")}) << c.page;
        db.close();
        QFile::remove(path("t.db"));
    }
}

TEST_F(JetMigrate, ATableTheTargetHasAlreadyIsRefusedBeforeAnyIsWritten)
{
    ASSERT_EQ(run({QStringLiteral("migrate"), JetFixture::sampleFile(), path("t.db"), QStringLiteral("--tables"), QStringLiteral("Umsätze")}).exitCode, 0);
    const ToolRun again = run({QStringLiteral("migrate"), JetFixture::sampleFile(), path("t.db")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(u"Tabelle \"Umsätze\": Die Tabelle gibt es in der Zieldatenbank schon.")) << again.err.toStdString();
    EXPECT_TRUE(again.out.isEmpty());
    SqliteEngine db(path("t.db"));
    db.open();
    EXPECT_EQ(db.tableNames(), QStringList{QStringLiteral("Umsätze")});
    const auto count = db.query(QStringLiteral("select count(*) from [Umsätze]"));
    ASSERT_TRUE(count->next());
    EXPECT_EQ(count->value(0).toInt(), 830);
}

// A table the schema text knows goes into the schema's table by field name.
class KnownTable : public JetMigrate
{
protected:
    void SetUp() override
    {
        CreateJetDatabase(path("k.db"));
        m_lib.ADOOpen(&m_connection, path("k.db"));
    }
    void useSchema(const QStringList &shippers)
    {
        m_lib.DBCom = QStringList{QStringLiteral("[Tables]"), QStringLiteral("Shippers"), QStringLiteral("[Shippers]")}
                      + shippers + QStringList{QStringLiteral("[idx_Shippers]"), QStringLiteral("pk_Shippers,p,ShipperID")};
    }

    JetFile m_jet{JetFixture::sampleFile()};
    TADOLib m_lib;
    Connection m_connection;
};

TEST_F(KnownTable, IsFilledByFieldName)
{
    useSchema({QStringLiteral("Phone,varchar,24"), QStringLiteral("Remark,memo"), QStringLiteral("ShipperID,integer,,not null"),
               QStringLiteral("CompanyName,varchar,40")});
    JetMigration migration(m_jet, m_lib);
    QList<qint64> reported;
    const JetTableCopy copy = migration.copy(QStringLiteral("Shippers"), [&](const QString &, qint64 done, qint64) {
        reported.append(done);
        return true;
    });
    EXPECT_EQ(copy.read, 3);
    EXPECT_EQ(copy.written, 3);
    EXPECT_EQ(reported, (QList<qint64>{0, 3}));
    Engine &db = *m_connection.engine();
    EXPECT_EQ(db.primaryKey(QStringLiteral("Shippers")), QStringList{QStringLiteral("ShipperID")});
    const auto rows = db.query(QStringLiteral("select ShipperID, CompanyName, Phone, Remark from Shippers order by ShipperID"));
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->row(), (QVariantList{qint64(1), QStringLiteral("Speedy Express"), QStringLiteral("(503) 555-9831"), QVariant()}));
}

TEST_F(KnownTable, WhatDoesNotFitStopsTheTableWhole)
{
    const struct
    {
        QStringList fields;
        const char *message;
    } cases[] = {
        {{QStringLiteral("ShipperID,integer"), QStringLiteral("CompanyName,varchar,40")},
         "Tabelle \"Shippers\": Das Feld \"Phone\" (Text) gibt es in der Zieltabelle nicht. Nichts übernommen."},
        {{QStringLiteral("ShipperID,datetime"), QStringLiteral("CompanyName,varchar,40"), QStringLiteral("Phone,varchar,24")},
         "Tabelle \"Shippers\": Das Feld \"ShipperID\" (Long Integer) passt nicht zum Typ DateTime des Zielfeldes. Nichts übernommen."},
        {{QStringLiteral("ShipperID,integer"), QStringLiteral("CompanyName,varchar,14"), QStringLiteral("Phone,varchar,24")},
         "Tabelle \"Shippers\", Datensatz 3, Feld \"CompanyName\": Der Text ist länger als die 14 Zeichen des Zielfeldes. Nichts übernommen."},
        {{QStringLiteral("ShipperID,smallint"), QStringLiteral("CompanyName,varchar,40"), QStringLiteral("Phone,varchar,10")},
         "Tabelle \"Shippers\", Datensatz 1, Feld \"Phone\": Der Text ist länger als die 10 Zeichen des Zielfeldes. Nichts übernommen."},
    };
    for (const auto &c : cases) {
        useSchema(c.fields);
        JetMigration migration(m_jet, m_lib);
        try {
            migration.copy(QStringLiteral("Shippers"));
            ADD_FAILURE() << "copied: " << c.message;
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
        EXPECT_FALSE(m_connection.engine()->hasTable(QStringLiteral("Shippers"))) << c.message;
    }
}

TEST_F(KnownTable, AnExistingTableKeepsItsRecordsWhenTheCopyFails)
{
    useSchema({QStringLiteral("ShipperID,integer,,not null"), QStringLiteral("CompanyName,varchar,40"), QStringLiteral("Phone,varchar,24")});
    m_lib.CreateAllTables();
    m_connection.engine()->exec(QStringLiteral("insert into Shippers (ShipperID, CompanyName) values (3, 'Schon da')"));
    JetMigration migration(m_jet, m_lib);
    EXPECT_THROW(migration.copy(QStringLiteral("Shippers")), DatabaseError);
    const auto rows = m_connection.engine()->query(QStringLiteral("select ShipperID, CompanyName from Shippers"));
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->row(), (QVariantList{qint64(3), QStringLiteral("Schon da")}));
    EXPECT_FALSE(rows->next());
}

} // namespace
