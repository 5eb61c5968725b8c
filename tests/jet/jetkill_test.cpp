#include "jetfixture.h"

#include "database/engines/jetheader.h"
#include "database/engines/sqliteengine.h"
#include "database/jet/jettakeover.h"
#include "database/schema/schemas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <iostream>
#include <thread>

namespace {

QByteArray contents(const QString &file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

// The sample as "office.mdb" of a folder of its own, taken over by the child program.
class KilledTakeOver
{
public:
    KilledTakeOver() { QFile::copy(JetFixture::sampleFile(), file()); }

    QString file() const { return m_dir.filePath(QStringLiteral("office.mdb")); }
    QString original() const { return m_dir.filePath(QStringLiteral("office.jet")); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    void start()
    {
        m_child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_child.start(QStringLiteral(JET_TAKEOVER_CHILD), {file()});
        ASSERT_TRUE(m_child.waitForStarted());
    }
    void kill()
    {
        m_child.kill();
        m_child.waitForFinished();
    }
    bool finish() { return m_child.waitForFinished(120000) && m_child.exitStatus() == QProcess::NormalExit && m_child.exitCode() == 0; }

private:
    QTemporaryDir m_dir;
    QProcess m_child;
};

// The complete new database: every table of the sample with its records.
void expectComplete(const QString &file)
{
    SqliteEngine db(file);
    db.open();
    const auto check = db.query(QStringLiteral("pragma integrity_check"));
    ASSERT_TRUE(check->next());
    EXPECT_EQ(check->value(0).toString(), u"ok");
    EXPECT_EQ(db.tableNames().size(), 9);
    const auto count = db.query(QStringLiteral("select count(*) from [Order Details]"));
    ASSERT_TRUE(count->next());
    EXPECT_EQ(count->value(0).toInt(), 2155);
}

TEST(JetTakeOverKilled, LeavesTheJetFileOrTheCompleteDatabaseNeverAnEmptyOne)
{
    const QByteArray sample = contents(JetFixture::sampleFile());
    // How long a whole take-over runs here, to kill it anywhere within.
    qint64 whole = 0;
    {
        KilledTakeOver run;
        QElapsedTimer clock;
        clock.start();
        run.start();
        ASSERT_TRUE(run.finish());
        whole = clock.nsecsElapsed() / 1000;
        expectComplete(run.file());
    }
    const quint32 seed = qEnvironmentVariableIsSet("JET_KILL_SEED") ? quint32(qEnvironmentVariableIntValue("JET_KILL_SEED"))
                                                                     : QRandomGenerator::global()->generate();
    std::cout << "JET_KILL_SEED=" << seed << '\n';
    QRandomGenerator random(seed);
    int jet = 0;
    int complete = 0;
    for (int round = 0; round < 30; ++round) {
        KilledTakeOver run;
        const qint64 moment = random.bounded(whole * 11 / 10 + 1);
        SCOPED_TRACE(::testing::Message() << "round " << round << ", killed after " << moment << " µs, seed " << seed);
        run.start();
        std::this_thread::sleep_for(std::chrono::microseconds(moment));
        run.kill();
        if (IsJetFile(run.file())) {
            ++jet;
            EXPECT_EQ(contents(run.file()), sample);
            if (QFile::exists(run.original())) {
                EXPECT_EQ(contents(run.original()), sample);
            }
            // The next start asks again, and the take-over then goes through.
            run.start();
            ASSERT_TRUE(run.finish());
        } else {
            ++complete;
        }
        EXPECT_EQ(contents(run.original()), sample);
        expectComplete(run.file());
        EXPECT_FALSE(HasUnfinishedJetTakeOver(run.file()));
        EXPECT_EQ(run.files(), (QStringList{QStringLiteral("office.jet"), QStringLiteral("office.mdb")}));
    }
    std::cout << jet << " times the Jet file, " << complete << " times the complete database\n";
}

} // namespace
