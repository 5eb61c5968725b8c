#include "backends.h"

#include "database/dataset/memtable.h"
#include "database/dataset/rowindex.h"
#include "database/engines/databaseerror.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

namespace {

// Records every change signal as one line, "changed 2", "inserted 6", ...
class ChangeLog
{
public:
    explicit ChangeLog(DataSet &dataSet)
    {
        QObject::connect(&dataSet, &DataSet::recordChanged, &m_context, [this](int recNo) { add("changed", recNo); });
        QObject::connect(&dataSet, &DataSet::recordsInserted, &m_context,
                         [this](int recNo, int count) { add("inserted", recNo, count); });
        QObject::connect(&dataSet, &DataSet::recordsRemoved, &m_context,
                         [this](int recNo, int count) { add("removed", recNo, count); });
        QObject::connect(&dataSet, &DataSet::recordsReset, &m_context, [this] { m_lines.append(QStringLiteral("reset")); });
    }

    QStringList take() { return std::exchange(m_lines, {}); }

private:
    void add(const char *what, int recNo, int count = 1)
    {
        QString line = QString::fromLatin1(what) + u' ' + QString::number(recNo);
        if (count != 1)
            line += u'+' + QString::number(count);
        m_lines.append(line);
    }

    QObject m_context;
    QStringList m_lines;
};

} // namespace

class ChangeProtocolTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        backend = makeBackend(GetParam(), QStringLiteral("Changes"));
        ASSERT_TRUE(backend);
        table = backend->create(sampleRows());
    }

    Field *field(const char *name) const { return table->fieldByName(QString::fromLatin1(name)); }
    QString shownName(int recNo)
    {
        const ShownRecord record = table->shownRecord(recNo);
        return record.isPresent() ? record.values.at(field("Name")->index()).toString() : QStringLiteral("-");
    }

    std::unique_ptr<Backend> backend;
    std::unique_ptr<DataSet> table;
};

TEST_P(ChangeProtocolTest, EachChangeNamesItsRecords)
{
    struct Case
    {
        const char *what;
        std::function<void(DataSet &)> change;
        QStringList signalled;
    };
    const auto setName = [](DataSet &t, const char *name) {
        t.fieldByName(QStringLiteral("Name"))->setValue(QString::fromUtf8(name));
    };
    const QList<Case> cases = {
        {"edit and post", [&](DataSet &t) { t.setRecNo(2); t.edit(); setName(t, "Baur"); t.post(); },
         {QStringLiteral("changed 2")}},
        {"edit and cancel", [&](DataSet &t) { t.setRecNo(3); t.edit(); setName(t, "X"); t.cancel(); },
         {QStringLiteral("changed 3")}},
        {"insert and cancel", [](DataSet &t) { t.setRecNo(2); t.insert(); t.cancel(); },
         {QStringLiteral("inserted 2"), QStringLiteral("removed 2")}},
        {"append and post", [&](DataSet &t) { t.append(); setName(t, "Neu"); t.post(); },
         {QStringLiteral("inserted 6"), QStringLiteral("changed 6")}},
        {"insert and post", [&](DataSet &t) { t.first(); t.insert(); setName(t, "Vorn"); t.post(); },
         {QStringLiteral("inserted 1"), QStringLiteral("changed 1")}},
        {"delete", [](DataSet &t) { t.setRecNo(4); t.remove(); }, {QStringLiteral("removed 4")}},
        {"delete while inserting", [](DataSet &t) { t.setRecNo(4); t.insert(); t.remove(); },
         {QStringLiteral("inserted 4"), QStringLiteral("removed 4")}},
        {"add a record", [](DataSet &t) {
             QVector<QVariant> values = t.newRecordValues();
             values[t.fieldByName(QStringLiteral("Name"))->index()] = QStringLiteral("Zu");
             t.addRecord(values, true);
         },
         {QStringLiteral("inserted 6")}},
        {"filter", [](DataSet &t) { t.setFilterText(QStringLiteral("[City] = 'Bern'")); t.setFiltered(true); },
         {QStringLiteral("reset")}},
        {"sort", [](DataSet &t) { t.setSortFields(QStringLiteral("Name")); }, {QStringLiteral("reset")}},
        {"refresh", [](DataSet &t) { t.refresh(); }, {QStringLiteral("reset")}},
        {"close and open", [](DataSet &t) { t.close(); t.open(); }, {QStringLiteral("reset"), QStringLiteral("reset")}},
        {"held back", [](DataSet &t) { ControlsDisabled held(t); t.setRecNo(2); t.remove(); t.append(); t.cancel(); },
         {QStringLiteral("reset")}},
        {"moving", [](DataSet &t) { t.last(); t.first(); t.setRecNo(3); }, {}},
    };
    for (const Case &c : cases) {
        SetUp();
        ChangeLog log(*table);
        const quint64 before = table->revision();
        c.change(*table);
        EXPECT_EQ(log.take(), c.signalled) << c.what;
        EXPECT_EQ(table->revision() > before, !c.signalled.isEmpty()) << c.what;
    }
}

TEST_P(ChangeProtocolTest, TheRecordBeingInsertedIsShownAtItsPlace)
{
    table->setRecNo(2);
    table->insert();
    field("Name")->setValue(QStringLiteral("Neu"));
    EXPECT_EQ(table->recordCount(), 5);
    EXPECT_EQ(table->shownCount(), 6);
    EXPECT_EQ(table->recNo(), 2);
    const QStringList shown = {shownName(1), shownName(2), shownName(3), shownName(6), shownName(7)};
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Müller"), QStringLiteral("Neu"), QStringLiteral("Bauer"),
                                  QStringLiteral("Äbi"), QStringLiteral("-")}));
    EXPECT_EQ(table->shownRecord(7).status, ShownRecord::Status::Missing);
    table->cancel();
    EXPECT_EQ(table->shownCount(), 5);
    EXPECT_EQ(shownName(2), QStringLiteral("Bauer"));
}

TEST_P(ChangeProtocolTest, EditBufferRaisesTheRevision)
{
    table->edit();
    const quint64 before = table->revision();
    field("City")->setValue(QStringLiteral("Chur"));
    EXPECT_GT(table->revision(), before);
    EXPECT_EQ(table->shownRecord(1).values.at(field("City")->index()).toString(), QStringLiteral("Chur"));
}

TEST_P(ChangeProtocolTest, ARecordDeletedBehindTheDataSetsBackIsGone)
{
    if (!backend->exec(QStringLiteral("DELETE FROM %1 WHERE Name = 'Bauer'")))
        GTEST_SKIP() << "nothing is behind a MemTable's back";
    // A post reads the records anew, as a later page of a large table would.
    table->edit();
    field("City")->setValue(QStringLiteral("Chur"));
    table->post();
    EXPECT_EQ(table->shownRecord(2).status, ShownRecord::Status::Gone);
    EXPECT_TRUE(table->shownRecord(2).values.isEmpty());
    EXPECT_EQ(shownName(3), QStringLiteral("Özdemir"));
    table->refresh();
    EXPECT_EQ(table->shownCount(), 4);
    EXPECT_EQ(shownName(2), QStringLiteral("Özdemir"));
}

TEST_P(ChangeProtocolTest, BookmarksGiveTheirRecordNumbers)
{
    table->setSortFields(QStringLiteral("Name DESC"));
    table->setRecNo(4);
    const DataSet::Bookmark bookmark = table->bookmark();
    const QString name = field("Name")->displayText();
    EXPECT_EQ(table->recNoOfBookmark(bookmark), 4);
    table->setRecNo(1);
    table->remove();
    EXPECT_EQ(table->recNoOfBookmark(bookmark), 3);
    ASSERT_TRUE(table->gotoBookmark(bookmark));
    EXPECT_EQ(field("Name")->displayText(), name);
    table->remove();
    EXPECT_EQ(table->recNoOfBookmark(bookmark), 0);
    EXPECT_EQ(table->recNoOfBookmark(DataSet::Bookmark()), 0);
}

TEST_P(ChangeProtocolTest, LocateFindsTheFirstShownMatch)
{
    table->setSortFields(QStringLiteral("Amount DESC"));
    ASSERT_TRUE(table->locate(QStringLiteral("City"), QStringLiteral("ZÜRICH"), DataSet::CaseInsensitive));
    EXPECT_EQ(field("Name")->displayText(), QStringLiteral("Müller"));
    table->setFilterText(QStringLiteral("[Amount] < 10"));
    table->setFiltered(true);
    ASSERT_TRUE(table->locate(QStringLiteral("City"), QStringLiteral("zürich"), DataSet::CaseInsensitive));
    EXPECT_EQ(field("Name")->displayText(), QStringLiteral("meier"));
    EXPECT_FALSE(table->locate(QStringLiteral("City"), QStringLiteral("Basel")));
}

TEST_P(ChangeProtocolTest, LocateKeepsToTheShownOrderAfterWrites)
{
    table->setSortFields(QStringLiteral("Name"));
    // Records written through the dataset keep their place, out of the sort order.
    table->setRecNo(3);
    table->insert();
    field("Name")->setValue(QStringLiteral("Zoller"));
    field("City")->setValue(QStringLiteral("Zürich"));
    table->post();
    ASSERT_TRUE(table->locate(QStringLiteral("City"), QStringLiteral("Zürich")));
    EXPECT_EQ(field("Name")->displayText(), QStringLiteral("Zoller"));
    EXPECT_EQ(table->recNo(), 3);

    table->refresh();
    table->last();
    table->edit();
    field("Name")->setValue(QStringLiteral("Aaa"));
    field("City")->setValue(QStringLiteral("Zürich"));
    table->post();
    ASSERT_TRUE(table->locate(QStringLiteral("City"), QStringLiteral("Zürich")));
    EXPECT_EQ(field("Name")->displayText(), QStringLiteral("Müller"));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ChangeProtocolTest, ::testing::ValuesIn(backendNames()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

namespace {

// A table whose storage fails to read, as a lost server connection does.
class FailingTable final : public MemTable
{
protected:
    QVector<QVariant> rowValues(int row) override
    {
        throw DatabaseError(QStringLiteral("Verbindung verloren."));
    }
};

} // namespace

TEST(ShownRecordTest, AFailedReadIsReportedNotThrown)
{
    FailingTable table;
    table.addFieldDef(QStringLiteral("Name"), FieldType::String, 20);
    table.open();
    table.append();
    table.fieldByName(QStringLiteral("Name"))->setValue(QStringLiteral("A"));
    table.post();
    table.append();
    const ShownRecord stored = table.shownRecord(1);
    EXPECT_EQ(stored.status, ShownRecord::Status::Failed);
    EXPECT_EQ(stored.error, QStringLiteral("Verbindung verloren."));
    EXPECT_TRUE(table.shownRecord(2).isPresent());
    table.close();
    EXPECT_EQ(table.shownRecord(1).status, ShownRecord::Status::Missing);
}

TEST(RowIndexTest, FindsEveryKeyAndNoOther)
{
    const QList<QVector<qint64>> tables = {
        {},
        {7},
        {5, -3, 0, 1LL << 40, 42, -(1LL << 62)},
        {9, 4, 9, 4},   // of equal keys the first row
    };
    for (const QVector<qint64> &keys : tables) {
        RowIndex index;
        // The first lookup scans, the others use the table.
        EXPECT_EQ(index.find(keys, 6), -1);
        for (int row = 0; row < keys.size(); ++row)
            EXPECT_EQ(index.find(keys, keys.at(row)), keys.indexOf(keys.at(row)));
        EXPECT_EQ(index.find(keys, 6), -1);
    }
    QVector<qint64> many;
    for (qint64 key = 1; key <= 100000; ++key)
        many.append(key * 16);   // keys sharing their low bits
    RowIndex index;
    EXPECT_EQ(index.find(many, 1600000), 99999);
    EXPECT_EQ(index.find(many, 16), 0);
    EXPECT_EQ(index.find(many, 1600000), 99999);
    EXPECT_EQ(index.find(many, 17), -1);
    many.append(3);
    index.invalidate();
    EXPECT_EQ(index.find(many, 3), 100000);
    EXPECT_EQ(index.find(many, 3), 100000);
    EXPECT_EQ(index.find(many, 32), 1);
}
