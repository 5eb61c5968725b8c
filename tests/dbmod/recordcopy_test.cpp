#include "backends.h"
#include "scriptedinteraction.h"

#include "database/dataset/memtable.h"
#include "database/dbmod/bulkchanges.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/recordcopy.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RecordCopyTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        DBErrorList().clear();
        NewRecMode() = u"app"_s;
        m_sourceBackend = makeBackend(GetParam(), u"CopySource"_s);
        m_targetBackend = makeBackend(GetParam(), u"CopyTarget"_s);
        m_source = m_sourceBackend->create(sampleRows());
        m_target = m_targetBackend->create({});
    }

    QStringList column(DataSet &dataSet, const char *field)
    {
        QStringList values;
        for (dataSet.first(); !dataSet.eof(); dataSet.next())
            values.append(dataSet.fieldByName(QString::fromUtf8(field))->displayText());
        return values;
    }

    ScriptedInteraction m_ui;
    std::unique_ptr<Backend> m_sourceBackend;
    std::unique_ptr<Backend> m_targetBackend;
    std::unique_ptr<DataSet> m_source;
    std::unique_ptr<DataSet> m_target;
};

} // namespace

TEST_P(RecordCopyTest, CopyByKeyUpdatesInsteadOfAppending)
{
    EXPECT_EQ(DBCopyRecs(m_source.get(), m_target.get(), u"Name,City"_s, 0, u"Name"_s), 5);
    EXPECT_EQ(m_target->recordCount(), 5);

    // Two changed records, three alike: only the changed ones are posted.
    m_source->first();
    for (const char *city : {"Genf", "Thun"}) {
        m_source->edit();
        m_source->fieldByName(u"City"_s)->setValue(QString::fromUtf8(city));
        m_source->post();
        m_source->next();
    }
    m_source->setRecNo(4);
    EXPECT_EQ(DBCopyRecs(m_source.get(), m_target.get(), u"Name,City"_s, 0, u"Name"_s), 2);
    EXPECT_EQ(m_source->recNo(), 4);
    EXPECT_EQ(m_target->recordCount(), 5);
    EXPECT_EQ(column(*m_target, "City"),
              (QStringList{u"Genf"_s, u"Thun"_s, u"Basel"_s, u"zürich"_s, u"Luzern"_s}));

    // Two key fields: a new combination is appended.
    m_source->first();
    m_source->edit();
    m_source->fieldByName(u"City"_s)->setValue(u"Sitten"_s);
    m_source->post();
    EXPECT_EQ(DBCopyRecs(m_source.get(), m_target.get(), u"Name,City"_s, 1, u"Name;City"_s), 1);
    EXPECT_EQ(m_target->recordCount(), 6);
    EXPECT_TRUE(DBErrorList().isEmpty());
}

TEST_P(RecordCopyTest, ConstantsAndRenamedFieldsInTheMapping)
{
    EXPECT_EQ(DBCopyRecs(m_source.get(), m_target.get(), u"*,Name=unbekannt,Amount->Id"_s, 0, QString()), 5);
    EXPECT_EQ(column(*m_target, "Name"), QStringList(5, u"unbekannt"_s));
    EXPECT_EQ(column(*m_target, "City"), column(*m_source, "City"));
    EXPECT_EQ(column(*m_target, "Id"), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));

    m_source->setRecNo(3);
    EXPECT_EQ(DBCopyRecs(m_source.get(), m_target.get(), u"Name->City,Active=ja"_s, -1, QString()), 0);
    EXPECT_EQ(m_target->state(), DataSet::State::Insert);
    EXPECT_EQ(m_target->fieldByName(u"City"_s)->displayText(), u"Özdemir"_s);
    EXPECT_TRUE(m_target->fieldByName(u"Active"_s)->value().toBool());
    m_target->cancel();
}

TEST_P(RecordCopyTest, FailedRecordsGoToTheErrorList)
{
    EXPECT_EQ(DBCopyRecs(m_source.get(), m_target.get(), u"City"_s, 0, QString()), 0);
    EXPECT_EQ(DBErrorList().size(), 5);
    EXPECT_EQ(m_target->recordCount(), 0);
    EXPECT_EQ(m_target->state(), DataSet::State::Browse);
}

TEST_P(RecordCopyTest, RecordsThatTakeNoValueAreNotWritten)
{
    const std::unique_ptr<Backend> backend = makeBackend(GetParam(), u"CopyLoose"_s);
    const std::unique_ptr<DataSet> target = backend->create({}, true);
    // One source record has no birthday, so its copy would take nothing.
    EXPECT_EQ(DBCopyRecs(m_source.get(), target.get(), u"Born"_s, 0, QString()), 4);
    EXPECT_EQ(target->recordCount(), 4);
    EXPECT_TRUE(DBErrorList().isEmpty());
}

TEST_P(RecordCopyTest, DuplicateCopiesAllButTheCounterAndLeavesTheRecordOpen)
{
    m_source->setRecNo(2);
    EXPECT_EQ(DBDuplicateRec(m_source.get(), QString()), 5);
    EXPECT_EQ(m_source->state(), DataSet::State::Insert);
    EXPECT_EQ(m_source->fieldByName(u"Name"_s)->displayText(), u"Bauer"_s);
    EXPECT_TRUE(m_source->fieldByName(u"Id"_s)->isNull() || GetParam() == u"MemTable"_s);
    m_source->post();
    EXPECT_EQ(m_source->recordCount(), 6);
    EXPECT_EQ(m_sourceBackend->storedNames().count(u"Bauer"_s), 2);

    NewRecMode() = u"ins"_s;
    m_source->setRecNo(1);
    EXPECT_EQ(DBCopyRec(m_source.get(), m_target.get(), u"Name->City,Name"_s), 2);
    EXPECT_EQ(m_target->fieldByName(u"City"_s)->displayText(), u"Müller"_s);
    m_target->post();
}

// A value the field refuses changes no record, and each is listed with the reason.
TEST_P(RecordCopyTest, RefusedValuesAreNotCountedAndAreListed)
{
    const int records = m_source->recordCount();
    DBErrorList().clear();
    EXPECT_EQ(DBSetValue(m_source.get(), u"Amount"_s, u"abc"_s, 0), 0);
    ASSERT_EQ(DBErrorList().size(), records);
    EXPECT_TRUE(DBErrorList().at(0).startsWith(u"Datensatz 1: 'abc'"_s)) << qPrintable(DBErrorList().at(0));
    EXPECT_EQ(m_source->state(), DataSet::State::Browse);

    // Either value of a record refused: the record keeps both.
    DBErrorList().clear();
    const QStringList cities = column(*m_source, "City");
    EXPECT_EQ(DBSetValues(m_source.get(), u"City=Olten;Amount=abc"_s, 0, true), 0);
    EXPECT_EQ(column(*m_source, "City"), cities);

    DBErrorList().clear();
    EXPECT_EQ(DBSetValue(m_source.get(), u"Gibtsnicht"_s, u"1"_s, 0), 0);
    EXPECT_EQ(DBErrorList().size(), 1);
    EXPECT_EQ(DBReplaceText(m_source.get(), u"City"_s, QString(), u"X"_s, true, 0), 0);
    EXPECT_EQ(column(*m_source, "City"), cities);
    EXPECT_EQ(DBReplaceText(m_source.get(), u"Gibtsnicht"_s, u"a"_s, u"b"_s, true, 0), 0);
}

TEST_P(RecordCopyTest, SetValuesAndReplaceTextOnAFilteredDataset)
{
    m_source->setFilterText(u"[Amount] > 1"_s);
    m_source->setFiltered(true);
    ASSERT_EQ(m_source->recordCount(), 3);
    EXPECT_EQ(DBSetValues(m_source.get(), u"City=Bahnhofstrasse 12;Amount=1,5;Unbekannt=x"_s, 0, true), 3);
    EXPECT_EQ(DBReplaceText(m_source.get(), u"City"_s, u"strasse"_s, u"str."_s, false, 0), 0);
    EXPECT_EQ(DBReplaceText(m_source.get(), u"City"_s, u"strasse"_s, u"str."_s, true, 0), 3);
    EXPECT_EQ(DBReplaceText(m_source.get(), u"City"_s, u"Bahnhofstr. 12"_s, u"Bahnhofstr. 12"_s, false, 0), 0);

    m_source->setFiltered(false);
    EXPECT_EQ(column(*m_source, "City"),
              (QStringList{u"Bahnhofstr. 12"_s, u"Bahnhofstr. 12"_s, u"Bahnhofstr. 12"_s, u"zürich"_s, u"Luzern"_s}));
    m_source->first();
    EXPECT_DOUBLE_EQ(m_source->fieldByName(u"Amount"_s)->value().toDouble(), 1.5);

    // A negative count covers the records the filter hides, and the filter comes back.
    m_source->setFiltered(true);
    EXPECT_EQ(DBReplaceText(m_source.get(), u"City"_s, u"Luzern"_s, u"Luzärn"_s, false, -1), 1);
    EXPECT_TRUE(m_source->isFiltered());
    EXPECT_EQ(m_source->recordCount(), 3);

    // With "~" between the entries; without postEach the record stays in edit state.
    m_source->first();
    EXPECT_EQ(DBSetValues(m_source.get(), u"City=Olten~Active=nein"_s, 1, false), 1);
    EXPECT_EQ(m_source->state(), DataSet::State::Edit);
    EXPECT_EQ(m_source->fieldByName(u"City"_s)->displayText(), u"Olten"_s);
    m_source->cancel();
    EXPECT_EQ(DBSetValues(m_source.get(), u"Unbekannt=1"_s, 0, true), 0);

    // A value keeps an "=" of its own; a single field's value keeps ";" and "~" too.
    EXPECT_EQ(DBSetValues(m_source.get(), u"City=a=b"_s, 0, true), 3);
    m_source->first();
    EXPECT_EQ(m_source->fieldByName(u"City"_s)->displayText(), u"a=b"_s);
    EXPECT_EQ(DBSetValue(m_source.get(), u"City"_s, u"x;y~z=1"_s, 0), 3);
    EXPECT_EQ(column(*m_source, "City"), QStringList(3, u"x;y~z=1"_s));
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordCopyTest, ::testing::ValuesIn(backendNames()),
                         [](const auto &info) { return info.param.toStdString(); });

TEST(CopyFieldDefs, AutoIncrementBecomesIntegerAndMemTablesCopyWhole)
{
    std::unique_ptr<Backend> backend = makeBackend(u"SQLite"_s, u"Defs"_s);
    std::unique_ptr<DataSet> table = backend->create({});
    MemTable copy;
    EXPECT_EQ(DBCopyFieldDefs(table.get(), copy), 6);
    const QList<MemTable::FieldDef> defs = copy.fieldDefs();
    EXPECT_EQ(defs.at(0).type, FieldType::Integer);
    EXPECT_EQ(defs.at(1).name, u"Name"_s);
    EXPECT_EQ(defs.at(1).size, 30);
    EXPECT_FALSE(defs.at(1).required);

    MemTable again;
    copy.createDataSet();
    EXPECT_EQ(DBCopyFieldDefs(&copy, again), 1);
    EXPECT_EQ(again.fieldDefs().size(), 6);
}
