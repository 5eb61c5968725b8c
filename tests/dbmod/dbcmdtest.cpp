#include "backends.h"
#include "scriptedinteraction.h"

#include "database/dbmod/dbcmd.h"
#include "database/dbmod/dbstate.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

class DBCmdTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        backend = makeBackend(GetParam(), QStringLiteral("PersonCmd"));
        ASSERT_TRUE(backend);
        table = backend->create(sampleRows());
        NewRecMode() = QStringLiteral("app");
        AfterPostCmd() = QStringLiteral("refreshx");
        DBErrorList().clear();
    }

    DataSet::State state() const { return table->state(); }
    QString name() const { return table->fieldByName(QStringLiteral("Name"))->displayText(); }

    std::unique_ptr<Backend> backend;
    std::unique_ptr<DataSet> table;
    ScriptedInteraction user;
};

TEST_P(DBCmdTest, MovingWordsFollowBofAndEof)
{
    struct Step { const char *word; bool result; int recNo; };
    const Step steps[] = {
        {"first", false, 1},   // BOF is set right after open
        {"prior", false, 1},
        {"next", true, 2},
        {"prior", true, 1},
        {"prior", false, 1},
        {"first", false, 1},
        {"last", true, 5},
        {"last", false, 5},    // EOF is set by "last"
        {"next", false, 5},
        {"prior", true, 4},
        {"next", true, 5},
        {"next", false, 5},
        {"first", true, 1},
    };
    for (const Step &step : steps) {
        EXPECT_EQ(DBCmd(table.get(), QString::fromLatin1(step.word)), step.result) << step.word;
        EXPECT_EQ(table->recNo(), step.recNo) << step.word;
    }
}

TEST_P(DBCmdTest, WordsIgnoreLetterCase)
{
    for (const char *word : {"POST", "Post", "post"}) {
        ASSERT_TRUE(DBCmd(table.get(), QStringLiteral("edit")));
        table->fieldByName(QStringLiteral("City"))->setValue(QString::fromLatin1(word));
        EXPECT_TRUE(DBCmd(table.get(), QString::fromLatin1(word))) << word;
        EXPECT_EQ(state(), DataSet::State::Browse) << word;
    }
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("NeXt")));
}

TEST_P(DBCmdTest, EmptyWordMissingDataSetAndUnknownWordsGiveFalse)
{
    EXPECT_FALSE(DBCmd(table.get(), QString()));
    EXPECT_FALSE(DBCmd(nullptr, QStringLiteral("next")));
    EXPECT_FALSE(DBCmd(table.get(), QStringLiteral("jump")));
    EXPECT_EQ(table->recNo(), 1);
}

TEST_P(DBCmdTest, OpenWordsWorkOnClosedDataSets)
{
    table->close();
    EXPECT_FALSE(DBCmd(table.get(), QStringLiteral("next")));
    EXPECT_FALSE(DBCmd(table.get(), QStringLiteral("cancel")));
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("open")));
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("open")));
    table->setRecNo(4);
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("reopen")));
    EXPECT_EQ(table->recNo(), 1);
    table->setRecNo(4);
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("reopenx")));
    EXPECT_EQ(name(), QStringLiteral("meier"));
    table->close();
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("reopenx")));
    EXPECT_EQ(table->recNo(), 1);
}

TEST_P(DBCmdTest, NewRecordWordsInsertOrAppend)
{
    struct Case { const char *word; int recNo; };
    const Case cases[] = {
        {"ins", 3}, {"insert", 3}, {"add", 6}, {"app", 6}, {"append", 6}, {"neu", 6},
    };
    for (const Case &c : cases) {
        table->setRecNo(3);
        EXPECT_TRUE(DBCmd(table.get(), QString::fromLatin1(c.word))) << c.word;
        EXPECT_EQ(state(), DataSet::State::Insert) << c.word;
        EXPECT_EQ(table->recNo(), c.recNo) << c.word;
        EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("cancel")));
    }
    EXPECT_EQ(table->recordCount(), 5);
}

TEST_P(DBCmdTest, RefreshWordsKeepTheRecord)
{
    table->setRecNo(4);
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("refresh")));
    EXPECT_EQ(name(), QStringLiteral("meier"));
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("refreshx")));
    EXPECT_EQ(name(), QStringLiteral("meier"));
    table->close();
    EXPECT_FALSE(DBCmd(table.get(), QStringLiteral("refresh")));
    EXPECT_FALSE(DBCmd(table.get(), QStringLiteral("refreshx")));
}

TEST_P(DBCmdTest, EditOnAnEmptyDataSet)
{
    struct Case { const char *word; const char *mode; bool result; DataSet::State state; };
    const Case cases[] = {
        {"edit", "app", false, DataSet::State::Browse},
        {"update", "app", false, DataSet::State::Browse},
        {"editadd", "ins", true, DataSet::State::Insert},
        {"editnew", "app", true, DataSet::State::Insert},
        {"editnew", "ins", true, DataSet::State::Insert},
    };
    for (const Case &c : cases) {
        std::unique_ptr<DataSet> empty = backend->create({});
        NewRecMode() = QString::fromLatin1(c.mode);
        EXPECT_EQ(DBCmd(empty.get(), QString::fromLatin1(c.word)), c.result) << c.word;
        EXPECT_EQ(empty->state(), c.state) << c.word;
        empty.reset();
    }
}

TEST_P(DBCmdTest, EditStartsOrKeepsEditingAndRespectsReadOnly)
{
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("edit")));
    EXPECT_EQ(state(), DataSet::State::Edit);
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("editadd")));
    EXPECT_EQ(state(), DataSet::State::Edit);
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("cancel")));
    table->setReadOnly(true);
    for (const char *word : {"edit", "ins", "app", "new", "del", "del1"})
        EXPECT_FALSE(DBCmd(table.get(), QString::fromLatin1(word))) << word;
    EXPECT_EQ(state(), DataSet::State::Browse);
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_P(DBCmdTest, NewFollowsNewRecMode)
{
    table->last();
    NewRecMode() = QStringLiteral("ins");
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("new")));
    EXPECT_EQ(state(), DataSet::State::Insert);
    EXPECT_EQ(table->recNo(), 5);   // before the last record
    table->cancel();

    ASSERT_TRUE(DBAddRec(table.get()));
    EXPECT_EQ(table->recNo(), 6);   // on the last record DBAddRec appends
    table->cancel();

    table->setRecNo(2);
    ASSERT_TRUE(DBAddRec(table.get()));
    EXPECT_EQ(table->recNo(), 2);
    table->cancel();

    NewRecMode() = QStringLiteral("append");
    table->setRecNo(2);
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("neu")));
    EXPECT_EQ(table->recNo(), 6);
    table->cancel();
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("new")));
    EXPECT_EQ(table->recNo(), 6);
}

TEST_P(DBCmdTest, PostxSkipsAnUnchangedNewRecordAndPostPostsIt)
{
    std::unique_ptr<DataSet> optional = backend->create(sampleRows(), true);
    ASSERT_TRUE(DBCmd(optional.get(), QStringLiteral("app")));
    EXPECT_FALSE(DBCmd(optional.get(), QStringLiteral("postx")));
    EXPECT_EQ(optional->state(), DataSet::State::Insert);
    EXPECT_TRUE(DBCmd(optional.get(), QStringLiteral("post")));
    EXPECT_EQ(optional->state(), DataSet::State::Browse);
    EXPECT_EQ(optional->recordCount(), 6);

    EXPECT_TRUE(DBCmd(optional.get(), QStringLiteral("edit")));
    EXPECT_TRUE(DBCmd(optional.get(), QStringLiteral("postx")));
    EXPECT_TRUE(DBCmd(optional.get(), QStringLiteral("post")));   // nothing to post: already browsing
    EXPECT_FALSE(DBCmd(optional.get(), QStringLiteral("postx")));
    EXPECT_FALSE(DBErrorFlag());
}

TEST_P(DBCmdTest, ApostReopensSqlDataSetsAndRefreshesOthers)
{
    table->setRecNo(3);
    table->edit();
    table->fieldByName(QStringLiteral("City"))->setValue(QStringLiteral("Sion"));
    ASSERT_TRUE(DBCmd(table.get(), QStringLiteral("post")));
    QSignalSpy states(table.get(), &DataSet::stateChanged);
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("apost")));
    EXPECT_EQ(name(), QStringLiteral("Özdemir"));
    EXPECT_EQ(table->fieldByName(QStringLiteral("City"))->displayText(), QStringLiteral("Sion"));
    bool closed = false;
    for (const QList<QVariant> &signal : std::as_const(states))
        closed = closed || signal.at(0).value<DataSet::State>() == DataSet::State::Inactive;
    EXPECT_EQ(closed, table->kind() == DataSet::Kind::Sql);

    AfterPostCmd() = QStringLiteral("last");
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("APOST")));
    EXPECT_EQ(table->recNo(), 5);
}

TEST_P(DBCmdTest, DelAsksAndDel1DoesNot)
{
    user.buttonAnswers.enqueue(Interaction::No);
    EXPECT_FALSE(DBCmd(table.get(), QStringLiteral("del")));
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages.at(0).text, QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(user.messages.at(0).type, Interaction::DialogType::Confirmation);
    EXPECT_EQ(table->recordCount(), 5);

    user.buttonAnswers.enqueue(Interaction::Yes);
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("del")));
    EXPECT_EQ(table->recordCount(), 4);
    EXPECT_TRUE(DBCmd(table.get(), QStringLiteral("del1")));
    EXPECT_EQ(user.messages.size(), 2);
    EXPECT_EQ(backend->storedNames(), (QStringList{QStringLiteral("Özdemir"), QStringLiteral("meier"), QStringLiteral("Äbi")}));

    std::unique_ptr<DataSet> empty = backend->create({});
    EXPECT_FALSE(DBCmd(empty.get(), QStringLiteral("del")));
    EXPECT_FALSE(DBCmd(empty.get(), QStringLiteral("del1")));
    EXPECT_EQ(user.messages.size(), 2);
}

TEST_P(DBCmdTest, ErrorModes)
{
    const QString expected = QStringLiteral("Das Feld 'Name' muss einen Wert haben.");
    auto failPost = [&](int mode) {
        table->append();
        table->fieldByName(QStringLiteral("City"))->setValue(QStringLiteral("Biel"));
        return DBCmd(table.get(), QStringLiteral("post"), mode);
    };

    EXPECT_FALSE(failPost(DBErrSilent));
    EXPECT_TRUE(DBErrorFlag());
    EXPECT_EQ(LastDBError(), expected);
    EXPECT_EQ(DBErrorList(), QStringList{expected});
    EXPECT_EQ(state(), DataSet::State::Insert);
    EXPECT_TRUE(user.messages.isEmpty());

    // A refusal clears the flags of the last call but adds no line.
    EXPECT_FALSE(DBCmd(table.get(), QStringLiteral("jump")));
    EXPECT_FALSE(DBErrorFlag());
    EXPECT_TRUE(LastDBError().isEmpty());
    EXPECT_EQ(DBErrorList().size(), 1);
    table->cancel();

    EXPECT_FALSE(failPost(DBErrShow));
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages.at(0).text, expected);
    EXPECT_EQ(user.messages.at(0).type, Interaction::DialogType::Error);
    table->cancel();

    EXPECT_FALSE(failPost(DBErrCancel));
    EXPECT_EQ(state(), DataSet::State::Browse);

    try {
        failPost(DBErrRaise);
        FAIL() << "mode 2 did not raise";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), expected);
    }
    EXPECT_EQ(DBErrorList().size(), 4);
    EXPECT_EQ(table->recordCount(), 5);
}

TEST_P(DBCmdTest, CheckPost)
{
    EXPECT_FALSE(DBCheckPost(table.get()));
    table->edit();
    table->fieldByName(QStringLiteral("City"))->setValue(QStringLiteral("Chur"));
    EXPECT_TRUE(DBCheckPost(table.get()));
    EXPECT_EQ(state(), DataSet::State::Browse);

    table->append();
    EXPECT_FALSE(DBCheckPost(table.get()));
    EXPECT_EQ(state(), DataSet::State::Insert);
    EXPECT_THROW(DBCheckPost(table.get(), false, true), DatabaseError);
    EXPECT_FALSE(DBCheckPost(table.get(), true));
    EXPECT_EQ(state(), DataSet::State::Browse);
    EXPECT_FALSE(DBCheckPost(nullptr));
}

TEST_P(DBCmdTest, DeleteAllHonoursTheFilterAndReports)
{
    table->setFilterText(QStringLiteral("[Amount] > 5"));
    table->setFiltered(true);
    EXPECT_EQ(DBDeleteAll(table.get(), true), 2);
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages.at(0).text, QStringLiteral("2 gelöscht"));
    EXPECT_EQ(user.messages.at(0).type, Interaction::DialogType::Information);
    table->setFiltered(false);
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(backend->storedNames(), (QStringList{QStringLiteral("Bauer"), QStringLiteral("meier"), QStringLiteral("Äbi")}));

    table->setReadOnly(true);
    EXPECT_EQ(DBDeleteAll(table.get()), 0);
    EXPECT_EQ(DBDeleteAll(nullptr), 0);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, DBCmdTest, ::testing::ValuesIn(backendNames()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

// A record the database refuses to delete stays, and the rest still go.
TEST(DBDeleteAll, SkipsRecordsThatCannotBeDeleted)
{
    std::unique_ptr<Backend> backend = makeBackend(QStringLiteral("SQLite"), QStringLiteral("Guarded"));
    std::unique_ptr<DataSet> table = backend->create(sampleRows());
    backend->exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON %1 WHEN old.Name IN ('Bauer', 'Äbi') "
                                 "BEGIN SELECT RAISE(ABORT, 'geschützt'); END"));
    EXPECT_EQ(DBDeleteAll(table.get()), 3);
    EXPECT_EQ(backend->storedNames(), (QStringList{QStringLiteral("Bauer"), QStringLiteral("Äbi")}));
    EXPECT_EQ(table->recordCount(), 2);
}
