// Programs writing one database at the same moment, as real processes: no
// edit lands over another unseen, and every added address gets numbers of
// its own, on SQLite, MariaDB and PostgreSQL.

#include "database/adolib/adolib.h"
#include "database/engines/connection.h"
#include "database/engines/enginefactory.h"
#include "database/engines/sqliteengine.h"
#include "database/schema/schemas.h"
#include "delayproxy.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <iostream>
#include <memory>

namespace {

enum class Kind { Sqlite, MariaDb, PostgreSql };

struct EngineCase
{
    const char *name;
    Kind kind;
};

const EngineCase engineCases[] = {
    {"SQLite", Kind::Sqlite},
    {"MariaDB", Kind::MariaDb},
    {"PostgreSQL", Kind::PostgreSql},
};

class ConcurrencyTest : public ::testing::TestWithParam<EngineCase>
{
protected:
    void SetUp() override
    {
        const Kind kind = GetParam().kind;
        if (kind == Kind::Sqlite) {
            m_connection = m_folder.filePath(QStringLiteral("Address.mdb"));
            SqliteEngine(m_connection, SqliteEngine::OpenMode::CreateFile).open();
            return;
        }
        const TestServer::Server server =
            kind == Kind::MariaDb ? TestServer::Server::MariaDb : TestServer::Server::PostgreSql;
        VELMORA_REQUIRE_SERVER_OF(server);
        m_scratch = std::make_unique<TestServer::ScratchDatabase>(server);
        m_connection = m_scratch->connectionString();
    }

    // The address book's own table, as the programs of a test find it.
    void createAddressTable()
    {
        TADOLib lib;
        lib.DBCom = AddressSchema();
        Connection connection;
        lib.ADOOpen(&connection, m_connection);
        lib.CreateAllTables(QStringLiteral("Address"));
    }

    std::unique_ptr<QProcess> start(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(VELMORA_CONCURRENT_WRITER), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<TestServer::ScratchDatabase> m_scratch;
    QString m_connection;
};

QString answer(QProcess &process)
{
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(30000))
            return QStringLiteral("(no answer)");
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Two programs read one record, each edits it, and both post at the same
// moment, rounds times: one lands, the other is refused and keeps its edit.
// The programs reach the database through childConnection.
void raceRounds(const QString &connection, const QString &childConnection, int rounds, const char *name,
                const std::function<std::unique_ptr<QProcess>(const QStringList &)> &start)
{
    const std::unique_ptr<Engine> engine = createEngine(connection);
    engine->open();
    const QString table = engine->quoteName(QStringLiteral("Race"));
    if (engine->hasTable(QStringLiteral("Race")))
        engine->exec(QStringLiteral("DROP TABLE ") + table);
    engine->exec(QStringLiteral("CREATE TABLE %1 (%2 integer primary key, %3 varchar(30))")
                     .arg(table, engine->quoteName(QStringLiteral("Id")), engine->quoteName(QStringLiteral("Name"))));
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, engine->quoteName(QStringLiteral("Name")));
    engine->exec(QStringLiteral("INSERT INTO %1 VALUES (1, 'start')").arg(table));
    const std::unique_ptr<QProcess> first =
        start({QStringLiteral("race"), childConnection, QStringLiteral("Race"), QStringLiteral("erster")});
    const std::unique_ptr<QProcess> second =
        start({QStringLiteral("race"), childConnection, QStringLiteral("Race"), QStringLiteral("zweiter")});
    int bothLanded = 0;
    int firstLanded = 0;
    for (int round = 0; round < rounds; ++round) {
        engine->exec(update, {QStringLiteral("start %1").arg(round)});
        first->write("read\n");
        second->write("read\n");
        ASSERT_EQ(answer(*first), u"ready");
        ASSERT_EQ(answer(*second), u"ready");
        // Both go at once, so that they post within microseconds.
        first->write("post\n");
        second->write("post\n");
        first->waitForBytesWritten();
        second->waitForBytesWritten();
        const QString one = answer(*first);
        const QString other = answer(*second);
        const auto outcome = [](const QString &text) {
            return text == u"landed" || text == u"refused Der Datensatz wurde inzwischen geändert oder gelöscht."
                || text.startsWith(u"refused Der Datensatz wurde inzwischen von einem anderen Programm");
        };
        EXPECT_TRUE(outcome(one)) << round << ": " << one.toStdString();
        EXPECT_TRUE(outcome(other)) << round << ": " << other.toStdString();
        EXPECT_TRUE(one == u"landed" || other == u"landed") << round << ": both refused";
        bothLanded += one == u"landed" && other == u"landed";
        firstLanded += one == u"landed";
    }
    EXPECT_EQ(bothLanded, 0) << "rounds in which one edit overwrote the other unseen";
    std::cout << name << ": the first landed in " << firstLanded << " of " << rounds << " rounds" << std::endl;
    first->write("quit\n");
    second->write("quit\n");
    EXPECT_TRUE(first->waitForFinished(10000));
    EXPECT_TRUE(second->waitForFinished(10000));
}

TEST_P(ConcurrencyTest, OfTwoEditsFromTheSameReadOnlyOneLands)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    raceRounds(m_connection, m_connection, 200, GetParam().name,
               [this](const QStringList &arguments) { return start(arguments); });
}

// The same over a network of 10 ms round trips, where the re-read of an
// older check left every round to the later writer.
TEST_P(ConcurrencyTest, OfTwoEditsOverASlowNetworkOnlyOneLands)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    if (GetParam().kind == Kind::Sqlite)
        GTEST_SKIP() << "a SQLite file has no network";
    static const QRegularExpression port(QStringLiteral("Port=(\\d+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = port.match(m_connection);
    ASSERT_TRUE(match.hasMatch());
    const DelayProxy proxy(match.captured(1).toInt(), 5);
    ASSERT_NE(proxy.port(), 0);
    const QString slow = QString(m_connection).replace(port, QStringLiteral("Port=%1").arg(proxy.port()));
    raceRounds(m_connection, slow, 60, GetParam().name, [this](const QStringList &arguments) { return start(arguments); });
}

// Twenty programs add addresses and edit the first ones for a while, each
// logging what it wrote: every add lands with an Id and an AddrId of its
// own, and the edits that landed on a record follow each other, each from
// the value the one before wrote, up to what the record holds.
TEST_P(ConcurrencyTest, TwentyProgramsAddAndEditAddressesAtOnce)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    createAddressTable();
    const int seconds = qEnvironmentVariableIsSet("VELMORA_CONCURRENCY_SECONDS")
        ? qEnvironmentVariableIntValue("VELMORA_CONCURRENCY_SECONDS")
        : 6;
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < 20; ++i)
        programs.push_back(start({QStringLiteral("work"), m_connection, QString::number(seconds), QStringLiteral("p%1").arg(i)}));
    QStringList lines;
    for (const std::unique_ptr<QProcess> &program : programs) {
        EXPECT_TRUE(program->waitForFinished((seconds + 60) * 1000));
        EXPECT_EQ(program->exitCode(), 0);
        lines += QString::fromUtf8(program->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    QHash<QString, QString> addrIdOfId;
    QSet<QString> addrIds;
    // Per record, the landed edits: the value each was read from to the value it wrote.
    QHash<QString, QHash<QString, QString>> landed;
    int edits = 0;
    int refused = 0;
    for (const QString &line : std::as_const(lines)) {
        const QStringList words = line.split(u' ');
        if (words.first() == u"add" && words.size() == 3) {
            EXPECT_FALSE(addrIdOfId.contains(words.at(1))) << "Id taken twice: " << line.toStdString();
            EXPECT_FALSE(addrIds.contains(words.at(2))) << "AddrId taken twice: " << line.toStdString();
            addrIdOfId.insert(words.at(1), words.at(2));
            addrIds.insert(words.at(2));
        } else if (words.first() == u"edit" && words.size() == 5) {
            ++edits;
            if (words.at(4) == u"refused") {
                ++refused;
                continue;
            }
            QHash<QString, QString> &chain = landed[words.at(1)];
            EXPECT_FALSE(chain.contains(words.at(2))) << "two edits landed from one read: " << line.toStdString();
            chain.insert(words.at(2), words.at(3));
        } else {
            ADD_FAILURE() << line.toStdString();
        }
    }
    EXPECT_GT(addrIdOfId.size(), 20);

    const std::unique_ptr<Engine> engine = createEngine(m_connection);
    engine->open();
    const std::unique_ptr<Cursor> cursor = engine->query(
        QStringLiteral("SELECT %1, %2, %3 FROM %4")
            .arg(engine->quoteName(QStringLiteral("Id")), engine->quoteName(QStringLiteral("AddrId")),
                 engine->quoteName(QStringLiteral("Note")), engine->quoteName(QStringLiteral("Address"))));
    int stored = 0;
    while (cursor->next()) {
        ++stored;
        const QString id = cursor->value(0).toString();
        EXPECT_EQ(addrIdOfId.value(id), cursor->value(1).toString()) << "record " << id.toStdString();
        // The chain of landed edits from the empty note must end at the note stored.
        const QHash<QString, QString> chain = landed.value(id);
        QString note = QStringLiteral("-");
        for (int step = 0; step < chain.size() && chain.contains(note); ++step)
            note = chain.value(note);
        const QString held = cursor->value(2).isNull() ? QStringLiteral("-") : cursor->value(2).toString();
        EXPECT_EQ(note, held) << "record " << id.toStdString() << ": an edit that landed was overwritten unseen";
    }
    EXPECT_EQ(stored, addrIdOfId.size());
    std::cout << GetParam().name << ": " << addrIdOfId.size() << " adds, " << edits << " edits, " << refused
              << " refused" << std::endl;
}

// Two vCard imports into one address table at once: every card of both
// lands, each with numbers of its own.
TEST_P(ConcurrencyTest, TwoVCardImportsAtOnceTakeEveryCard)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    createAddressTable();
    constexpr int Cards = 300;
    QStringList files;
    for (const char *program : {"a", "b"}) {
        QByteArray text;
        for (int card = 0; card < Cards; ++card)
            text += QStringLiteral("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna Muster\r\nN:Muster;Anna %1%2;;;\r\nEND:VCARD\r\n")
                        .arg(QLatin1String(program))
                        .arg(card)
                        .toUtf8();
        files.append(m_folder.filePath(QStringLiteral("cards-%1.vcf").arg(QLatin1String(program))));
        QFile out(files.last());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    std::vector<std::unique_ptr<QProcess>> imports;
    for (const QString &file : std::as_const(files)) {
        imports.push_back(std::make_unique<QProcess>());
        imports.back()->start(QStringLiteral(VELMORA_DB_PROGRAM), {QStringLiteral("vcard-import"), m_connection, file});
    }
    for (const std::unique_ptr<QProcess> &import : imports) {
        ASSERT_TRUE(import->waitForFinished(120000));
        EXPECT_EQ(import->exitCode(), 0) << import->readAllStandardError().toStdString();
        EXPECT_EQ(import->readAllStandardOutput().trimmed(), QByteArray::number(Cards));
    }
    const std::unique_ptr<Engine> engine = createEngine(m_connection);
    engine->open();
    const std::unique_ptr<Cursor> cursor = engine->query(
        QStringLiteral("SELECT count(*), count(DISTINCT %1), count(DISTINCT %2) FROM %3")
            .arg(engine->quoteName(QStringLiteral("Id")), engine->quoteName(QStringLiteral("AddrId")),
                 engine->quoteName(QStringLiteral("Address"))));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toInt(), 2 * Cards);
    EXPECT_EQ(cursor->value(1).toInt(), 2 * Cards);
    EXPECT_EQ(cursor->value(2).toInt(), 2 * Cards);
}

INSTANTIATE_TEST_SUITE_P(AllEngines, ConcurrencyTest, ::testing::ValuesIn(engineCases),
                         [](const ::testing::TestParamInfo<EngineCase> &info) { return std::string(info.param.name); });

} // namespace
