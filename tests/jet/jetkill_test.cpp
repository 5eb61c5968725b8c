#include "jetfixture.h"
#include "killedrun.h"

#include "database/engines/jetheader.h"
#include "database/engines/sqliteengine.h"
#include "database/jet/jettakeover.h"
#include "database/schema/schemas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QByteArray contents(const QString &file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

// The sample as "office.mdb" of a folder of its own, for the child program to take over.
class SampleFolder
{
public:
    SampleFolder() { QFile::copy(JetFixture::sampleFile(), file()); }

    QString file() const { return m_dir.filePath(QStringLiteral("office.mdb")); }
    QString original() const { return m_dir.filePath(QStringLiteral("office.jet")); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

private:
    QTemporaryDir m_dir;
};

const QString Child = QStringLiteral(JET_TAKEOVER_CHILD);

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
    KilledRun kills;
    // A tenth beyond a whole run, so that some kills come after its end.
    qint64 span = 0;
    {
        SampleFolder folder;
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(kills.complete(Child, {folder.file()}), 0) << kills.lastOutput().constData();
        span = clock.elapsed() * 11 / 10 + 1;
        expectComplete(folder.file());
    }
    int jet = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round << ", VELMORA_KILL_SEED=" << kills.seed());
        SampleFolder folder;
        kills.killWithin(Child, {folder.file()}, span);
        if (IsJetFile(folder.file())) {
            ++jet;
            EXPECT_EQ(contents(folder.file()), sample);
            if (QFile::exists(folder.original())) {
                EXPECT_EQ(contents(folder.original()), sample);
            }
            // The next start asks again, and the take-over then goes through.
            ASSERT_EQ(kills.complete(Child, {folder.file()}), 0) << kills.lastOutput().constData();
        }
        EXPECT_EQ(contents(folder.original()), sample);
        expectComplete(folder.file());
        EXPECT_FALSE(HasUnfinishedJetTakeOver(folder.file()));
        EXPECT_EQ(folder.files(), (QStringList{QStringLiteral("office.jet"), QStringLiteral("office.mdb")}));
    }
    std::printf("%d times the Jet file, %d times the complete database\n", jet, 30 - jet);
}

} // namespace
