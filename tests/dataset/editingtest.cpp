#include "backends.h"
#include "unprivileged.h"

#include "database/dataset/sqltable.h"
#include "database/engines/databaseerror.h"
#include "database/engines/sqliteengine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

class EditingTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        backend = makeBackend(GetParam());
        ASSERT_TRUE(backend);
        table = backend->create(sampleRows());
    }

    Field *field(const char *name) const { return table->fieldByName(QString::fromLatin1(name)); }
    QString name() const { return field("Name")->displayText(); }

    std::unique_ptr<Backend> backend;
    std::unique_ptr<DataSet> table;
};

TEST_P(EditingTest, EditAndPostStoresTheValue)
{
    table->setRecNo(2);
    table->edit();
    EXPECT_EQ(table->state(), DataSet::State::Edit);
    EXPECT_FALSE(table->isModified());
    field("City")->setValue(QStringLiteral("Genève"));
    field("Amount")->setValue(QStringLiteral("4,5"));
    EXPECT_TRUE(table->isModified());
    table->post();
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_FALSE(table->isModified());
    EXPECT_EQ(table->recNo(), 2);

    table->close();
    table->open();
    table->setRecNo(2);
    EXPECT_EQ(field("City")->displayText(), QStringLiteral("Genève"));
    EXPECT_DOUBLE_EQ(field("Amount")->value().toDouble(), 4.5);
}

TEST_P(EditingTest, CancelRestoresTheRecord)
{
    table->setRecNo(3);
    table->edit();
    field("Name")->setValue(QStringLiteral("Anders"));
    table->cancel();
    EXPECT_EQ(name(), QStringLiteral("Özdemir"));
    EXPECT_EQ(table->state(), DataSet::State::Browse);

    table->insert();
    field("Name")->setValue(QStringLiteral("Neu"));
    table->cancel();
    EXPECT_EQ(name(), QStringLiteral("Özdemir"));
    EXPECT_EQ(table->recNo(), 3);
    EXPECT_EQ(table->recordCount(), 5);
}

TEST_P(EditingTest, InsertGoesBeforeTheCurrentRecordAndAppendAfterTheLast)
{
    table->setRecNo(2);
    table->insert();
    EXPECT_EQ(table->state(), DataSet::State::Insert);
    EXPECT_EQ(table->recNo(), 2);
    EXPECT_TRUE(field("Name")->isNull());
    field("Name")->setValue(QStringLiteral("Vorne"));
    table->post();
    EXPECT_EQ(table->recNo(), 2);
    EXPECT_EQ(table->recordCount(), 6);

    table->append();
    field("Name")->setValue(QStringLiteral("Hinten"));
    table->post();
    EXPECT_EQ(table->recNo(), 7);
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Müller"), QStringLiteral("Vorne"), QStringLiteral("Bauer"),
                                          QStringLiteral("Özdemir"), QStringLiteral("meier"), QStringLiteral("Äbi"),
                                          QStringLiteral("Hinten")}));
    EXPECT_TRUE(backend->storedNames().contains(QStringLiteral("Vorne")));
}

TEST_P(EditingTest, AutoIncrementIsGeneratedAndReadOnly)
{
    QSet<qlonglong> ids;
    for (table->first(); !table->eof(); table->next())
        ids.insert(field("Id")->value().toLongLong());
    EXPECT_EQ(ids.size(), 5);
    EXPECT_FALSE(ids.contains(0));

    table->append();
    EXPECT_THROW(field("Id")->setValue(99), DatabaseError);
    field("Name")->setValue(QStringLiteral("Neu"));
    table->post();
    const qlonglong newId = field("Id")->value().toLongLong();
    EXPECT_GT(newId, *std::max_element(ids.begin(), ids.end()));
}

TEST_P(EditingTest, RequiredFieldRefusesThePostWithItsName)
{
    table->append();
    field("City")->setValue(QStringLiteral("Chur"));
    try {
        table->post();
        FAIL() << "post accepted an empty required field";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Das Feld 'Name' muss einen Wert haben."));
    }
    EXPECT_EQ(table->state(), DataSet::State::Insert);
    field("Name")->setValue(QString());
    EXPECT_THROW(table->post(), DatabaseError);
    table->cancel();
    EXPECT_EQ(backend->storedNames().size(), 5);
}

TEST_P(EditingTest, BeforePostHookRefusesThePost)
{
    int calls = 0;
    table->setBeforePost([&](DataSet &dataSet) {
        ++calls;
        if (dataSet.fieldByName(QStringLiteral("City"))->isNull())
            throw DatabaseError(QStringLiteral("Ort fehlt"));
    });
    table->append();
    field("Name")->setValue(QStringLiteral("Ohne Ort"));
    EXPECT_THROW(table->post(), DatabaseError);
    EXPECT_EQ(table->state(), DataSet::State::Insert);
    field("City")->setValue(QStringLiteral("Thun"));
    table->post();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(backend->storedNames().size(), 6);
}

TEST_P(EditingTest, AnEditOfARecordChangedSinceItWasReadIsRefused)
{
    auto *sql = dynamic_cast<SqlTable *>(table.get());
    if (!sql)
        GTEST_SKIP() << "no other program reaches an in-memory table";
    SqlTable other(sql->engine(), sql->tableName());
    other.open();
    // The second program writes City: over the first's City it must not
    // write unseen; beside the first's Amount it lands, and both stay.
    const struct
    {
        const char *changed;
        bool lands;
    } cases[] = {{"City", false}, {"Amount", true}};
    for (const auto &c : cases) {
        const char *changed = c.changed;
        SCOPED_TRACE(changed);
        table->first();
        other.first();
        table->edit();
        other.edit();
        field(changed)->setValue(field(changed)->convert(QStringLiteral("7")));
        other.fieldByName(QStringLiteral("City"))->setValue(QStringLiteral("Verloren"));
        table->post();
        if (c.lands) {
            other.post();
            table->refresh();
            EXPECT_EQ(field("City")->value().toString(), QStringLiteral("Verloren"));
            EXPECT_EQ(field(changed)->displayText(), QStringLiteral("7"));
            continue;
        }
        try {
            other.post();
            FAIL() << "the second post went through after " << changed;
        } catch (const DatabaseError &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Der Datensatz wurde inzwischen")))
                << qPrintable(error.message());
        }
        EXPECT_EQ(other.state(), DataSet::State::Edit);
        EXPECT_TRUE(other.isModified());
        other.cancel();
        other.refresh();
        EXPECT_EQ(other.fieldByName(QLatin1String(changed))->value(), field(changed)->value()) << changed;
    }
    // Seen, the change goes through.
    other.edit();
    other.fieldByName(QStringLiteral("City"))->setValue(QStringLiteral("Gesehen"));
    other.post();
    table->refresh();
    EXPECT_EQ(field("City")->value().toString(), QStringLiteral("Gesehen"));
}

TEST_P(EditingTest, AnAddedRecordIsComparedAsStored)
{
    if (!backend->exec(QStringLiteral("alter table Person add column Extra varchar(5) default 'x'")))
        GTEST_SKIP() << "an in-memory table has no column defaults";
    table->close();
    table->open();
    QVector<QVariant> values = table->newRecordValues();
    values[field("Name")->index()] = QStringLiteral("Neu");
    table->addRecord(values, true);
    // The database filled in Extra; editing the record at once is no conflict.
    table->edit();
    field("City")->setValue(QStringLiteral("Thun"));
    table->post();
    EXPECT_EQ(field("Extra")->value().toString(), QStringLiteral("x"));
    EXPECT_EQ(field("City")->value().toString(), QStringLiteral("Thun"));
}

TEST_P(EditingTest, AddRecordWritesWithoutReadingBack)
{
    QVector<QVariant> values = table->newRecordValues();
    values[field("Name")->index()] = QStringLiteral("Zuletzt");
    values[field("Born")->index()] = field("Born")->convert(QStringLiteral("2001-02-03"));
    table->setRecNo(2);
    table->addRecord(values, true);
    EXPECT_EQ(table->recNo(), 6);
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    EXPECT_GT(field("Id")->value().toLongLong(), 0) << "the generated key reaches the current record";

    values[field("Name")->index()] = QStringLiteral("Davor");
    table->setRecNo(2);
    table->addRecord(values, false);
    EXPECT_EQ(table->recNo(), 2);
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Müller"), QStringLiteral("Davor"), QStringLiteral("Bauer"),
                                          QStringLiteral("Özdemir"), QStringLiteral("meier"), QStringLiteral("Äbi"),
                                          QStringLiteral("Zuletzt")}));

    // The checks of post() apply, and a refused record leaves the dataset as it was.
    values[field("Name")->index()] = QVariant();
    table->setRecNo(3);
    EXPECT_THROW(table->addRecord(values, true), DatabaseError);
    EXPECT_EQ(table->recNo(), 3);
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    int calls = 0;
    table->setBeforePost([&](DataSet &dataSet) {
        ++calls;
        dataSet.fieldByName(QStringLiteral("City"))->setValue(QStringLiteral("vom Haken"));
    });
    values[field("Name")->index()] = QStringLiteral("Mit Haken");
    table->addRecord(values, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(field("City")->displayText(), QStringLiteral("vom Haken"));

    table->close();
    table->open();
    EXPECT_EQ(backend->storedNames().size(), 8);
    ASSERT_TRUE(table->locate(QStringLiteral("Name"), QStringLiteral("Zuletzt")));
    EXPECT_EQ(field("Born")->value().toDate(), QDate(2001, 2, 3));
}

TEST_P(EditingTest, MovingPostsAModifiedRecordAndDropsAnUnchangedNewOne)
{
    table->edit();
    field("City")->setValue(QStringLiteral("Aarau"));
    table->next();
    EXPECT_EQ(table->state(), DataSet::State::Browse);
    table->first();
    EXPECT_EQ(field("City")->displayText(), QStringLiteral("Aarau"));

    table->append();
    table->first();
    EXPECT_EQ(table->recordCount(), 5);
}

TEST_P(EditingTest, DeleteMovesToTheNextOrTheNewLastRecord)
{
    table->setRecNo(2);
    table->remove();
    EXPECT_EQ(name(), QStringLiteral("Özdemir"));
    EXPECT_EQ(table->recordCount(), 4);
    table->last();
    table->remove();
    EXPECT_EQ(name(), QStringLiteral("meier"));
    EXPECT_FALSE(table->eof());
    while (!table->isEmpty())
        table->remove();
    EXPECT_TRUE(table->bof());
    EXPECT_TRUE(table->eof());
    EXPECT_TRUE(backend->storedNames().isEmpty());
    EXPECT_THROW(table->remove(), DatabaseError);
}

TEST_P(EditingTest, ValuesNeedEditStateAndAModifiableDataSet)
{
    EXPECT_THROW(field("Name")->setValue(QStringLiteral("x")), DatabaseError);
    EXPECT_TRUE(table->canModify());
    table->setReadOnly(true);
    EXPECT_FALSE(table->canModify());
    EXPECT_THROW(table->edit(), DatabaseError);
    EXPECT_THROW(table->append(), DatabaseError);
    table->setReadOnly(false);
    table->edit();
    EXPECT_THROW(field("Amount")->setValue(QStringLiteral("zwölf")), DatabaseError);
    EXPECT_THROW(field("Born")->setValue(QStringLiteral("32.13.2020")), DatabaseError);
    field("Born")->setValue(QStringLiteral("24.12.2020"));
    EXPECT_EQ(field("Born")->value().toDate(), QDate(2020, 12, 24));
}

TEST_P(EditingTest, EditOnAnEmptyDataSetStartsANewRecord)
{
    std::unique_ptr<DataSet> empty = backend->create({});
    empty->edit();
    EXPECT_EQ(empty->state(), DataSet::State::Insert);
}

TEST_P(EditingTest, StateChangesAreSignalled)
{
    QSignalSpy states(table.get(), &DataSet::stateChanged);
    QSignalSpy fields(table.get(), &DataSet::fieldChanged);
    table->edit();
    field("City")->setValue(QStringLiteral("Olten"));
    table->post();
    table->insert();
    table->cancel();
    ASSERT_EQ(states.count(), 4);
    EXPECT_EQ(states.at(0).at(0).value<DataSet::State>(), DataSet::State::Edit);
    EXPECT_EQ(states.at(1).at(0).value<DataSet::State>(), DataSet::State::Browse);
    EXPECT_EQ(states.at(2).at(0).value<DataSet::State>(), DataSet::State::Insert);
    ASSERT_EQ(fields.count(), 1);
    EXPECT_EQ(fields.at(0).at(0).value<Field *>()->name(), QStringLiteral("City"));
}

TEST_P(EditingTest, RefreshKeepsTheCurrentRecord)
{
    table->setRecNo(4);
    table->refresh();
    EXPECT_EQ(name(), QStringLiteral("meier"));
    EXPECT_EQ(table->recordCount(), 5);
}

TEST_P(EditingTest, ARecordDeletedBehindTheDataSetsBackIsReportedAsGone)
{
    const QString gone = QStringLiteral("Der Datensatz wurde inzwischen geändert oder gelöscht.");
    table->setRecNo(2);
    const DataSet::Bookmark bauer = table->bookmark();
    // A value posted unchanged affects no row on MySQL, yet the record is there.
    table->edit();
    field("City")->setValue(QStringLiteral("Bern"));
    EXPECT_NO_THROW(table->post());
    if (!backend->exec(QStringLiteral("DELETE FROM %1 WHERE Name IN ('Bauer', 'meier')")))
        GTEST_SKIP() << "nobody else writes into an in-memory table";

    EXPECT_FALSE(table->bookmarkValid(bauer));
    table->edit();
    field("City")->setValue(QStringLiteral("Thun"));
    try {
        table->post();
        ADD_FAILURE() << "an update of a deleted record posted";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), gone);
    }
    EXPECT_EQ(table->state(), DataSet::State::Edit);
    table->cancel();
    EXPECT_TRUE(table->isRecordGone());
    EXPECT_TRUE(field("Name")->isNull());
    EXPECT_TRUE(table->recordValues(2).isEmpty());
    EXPECT_THROW(table->edit(), DatabaseError);

    // Read again since the failed update, meier shows as gone too.
    table->setRecNo(4);
    EXPECT_TRUE(table->isRecordGone());
    try {
        table->remove();
        ADD_FAILURE() << "a delete of a deleted record succeeded";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), gone);
    }
    EXPECT_TRUE(table->isRecordGone());

    table->refresh();
    EXPECT_FALSE(table->isRecordGone());
    EXPECT_EQ(names(*table), (QStringList{QStringLiteral("Müller"), QStringLiteral("Özdemir"), QStringLiteral("Äbi")}));
    EXPECT_EQ(backend->storedNames(), names(*table));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, EditingTest, ::testing::ValuesIn(backendNames()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

TEST(ReadOnlyTable, ATableTheUserMayOnlyReadRefusesChangesSayingWhy)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("office.mdb"));
    {
        SqliteEngine setup(file, SqliteEngine::OpenMode::CreateFile);
        setup.open();
        setup.exec(QStringLiteral("create table T (Id integer primary key, Name varchar(30))"));
        setup.exec(QStringLiteral("insert into T values (1, 'Bauer')"));
    }
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0444), 0);
    const int code = runUnprivileged([&] {
        SqliteEngine engine(file);
        SqlTable table(&engine, QStringLiteral("T"));
        table.open();
        if (table.canModify() || table.fieldByName(QStringLiteral("Name"))->displayText() != u"Bauer")
            return 1;
        try {
            table.edit();
        } catch (const DatabaseError &error) {
            return error.message() == Engine::readOnlyMessage(file) ? 0 : 2;
        }
        return 3;
    });
    EXPECT_EQ(code, 0);
}

// An edit lands only while the fields it changes still hold what was read:
// one that another program changed after the read is refused, the user's
// value stays in the edit and cancelling shows the new values; a change of
// other fields is no conflict and is kept.
TEST_P(EditingTest, AnEditOfAFieldChangedElsewhereIsRefused)
{
    table->setRecNo(2);
    const QString shown = name();
    if (!backend->exec(QStringLiteral("UPDATE %1 SET Amount = 5 WHERE Name = '") + shown + u'\''))
        GTEST_SKIP() << "a table in memory has no other writer";
    table->edit();
    field("Amount")->setValue(7);
    try {
        table->post();
        ADD_FAILURE() << "the edit overwrote the other program's change";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Der Datensatz wurde inzwischen")))
            << error.message().toStdString();
    }
    EXPECT_EQ(table->state(), DataSet::State::Edit);
    EXPECT_DOUBLE_EQ(field("Amount")->value().toDouble(), 7);
    table->cancel();
    EXPECT_DOUBLE_EQ(field("Amount")->value().toDouble(), 5);

    // Read anew, the record takes the edit.
    table->edit();
    field("Amount")->setValue(7);
    table->post();
    table->refresh();
    EXPECT_EQ(name(), shown);
    EXPECT_DOUBLE_EQ(field("Amount")->value().toDouble(), 7);

    backend->exec(QStringLiteral("UPDATE %1 SET City = 'Chur' WHERE Name = '") + shown + u'\'');
    table->edit();
    field("Amount")->setValue(8);
    table->post();
    table->refresh();
    EXPECT_EQ(field("City")->displayText(), QStringLiteral("Chur"));
    EXPECT_DOUBLE_EQ(field("Amount")->value().toDouble(), 8);
}

// A delete lands only on the record as it was read.
TEST_P(EditingTest, ADeleteOfARecordChangedElsewhereIsRefused)
{
    table->setRecNo(2);
    const QString shown = name();
    if (!backend->exec(QStringLiteral("UPDATE %1 SET City = 'Chur' WHERE Name = '") + shown + u'\''))
        GTEST_SKIP() << "a table in memory has no other writer";
    EXPECT_THROW(table->remove(), DatabaseError);
    EXPECT_EQ(backend->storedNames().size(), 5);
    table->refresh();
    table->setRecNo(2);
    EXPECT_EQ(field("City")->displayText(), QStringLiteral("Chur"));
    table->remove();
    EXPECT_EQ(backend->storedNames().size(), 4);
}
