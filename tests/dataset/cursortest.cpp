#include "backends.h"

#include "database/engines/databaseerror.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>

class CursorTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        backend = makeBackend(GetParam());
        ASSERT_TRUE(backend);
        table = backend->create(sampleRows());
    }

    QString name() const { return table->fieldByName(QStringLiteral("Name"))->displayText(); }

    std::unique_ptr<Backend> backend;
    std::unique_ptr<DataSet> table;
};

TEST_P(CursorTest, OpenSetsBofAndStandsOnTheFirstRecord)
{
    table->close();
    table->open();
    EXPECT_TRUE(table->bof());
    EXPECT_FALSE(table->eof());
    EXPECT_EQ(table->recNo(), 1);
    EXPECT_EQ(table->recordCount(), 5);
    EXPECT_EQ(name(), QStringLiteral("Müller"));
}

TEST_P(CursorTest, NextOnTheLastSetsEofAndStays)
{
    table->first();
    for (int expected = 2; expected <= 5; ++expected) {
        table->next();
        EXPECT_EQ(table->recNo(), expected);
        EXPECT_FALSE(table->bof());
        EXPECT_FALSE(table->eof());
    }
    table->next();
    EXPECT_TRUE(table->eof());
    EXPECT_EQ(table->recNo(), 5);
    EXPECT_EQ(name(), QStringLiteral("Äbi"));
}

TEST_P(CursorTest, PriorOnTheFirstSetsBofAndLastSetsEof)
{
    table->last();
    EXPECT_TRUE(table->eof());
    EXPECT_FALSE(table->bof());
    EXPECT_EQ(table->recNo(), 5);
    table->prior();
    EXPECT_FALSE(table->eof());
    EXPECT_EQ(table->recNo(), 4);
    table->first();
    EXPECT_TRUE(table->bof());
    table->next();
    table->prior();
    EXPECT_FALSE(table->bof());
    table->prior();
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->recNo(), 1);
}

TEST_P(CursorTest, MoveByAndRecNo)
{
    struct Case { int start; int distance; int moved; int recNo; bool bof; bool eof; };
    const Case cases[] = {
        {1, 2, 2, 3, false, false},
        {2, 10, 3, 5, false, true},
        {4, -10, -3, 1, true, false},
        {5, -4, -4, 1, false, false},
        {3, 0, 0, 3, false, false},
    };
    for (const Case &c : cases) {
        table->setRecNo(c.start);
        EXPECT_EQ(table->moveBy(c.distance), c.moved) << c.start << " by " << c.distance;
        EXPECT_EQ(table->recNo(), c.recNo) << c.start << " by " << c.distance;
        EXPECT_EQ(table->bof(), c.bof) << c.start << " by " << c.distance;
        EXPECT_EQ(table->eof(), c.eof) << c.start << " by " << c.distance;
    }
    table->setRecNo(3);
    EXPECT_EQ(name(), QStringLiteral("Özdemir"));
}

TEST_P(CursorTest, EmptyDataSetHasBothFlagsAndRecNoZero)
{
    std::unique_ptr<DataSet> empty = backend->create({});
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    EXPECT_EQ(empty->recNo(), 0);
    EXPECT_EQ(empty->recordCount(), 0);
    empty->next();
    empty->last();
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->fieldByName(QStringLiteral("Name"))->isNull());
    EXPECT_FALSE(empty->bookmark().isValid());
}

TEST_P(CursorTest, BookmarkReturnsToTheRecordUntilItIsDeleted)
{
    table->setRecNo(3);
    const DataSet::Bookmark mark = table->bookmark();
    table->last();
    ASSERT_TRUE(table->gotoBookmark(mark));
    EXPECT_EQ(name(), QStringLiteral("Özdemir"));
    EXPECT_TRUE(table->bookmarkValid(mark));
    table->remove();
    EXPECT_FALSE(table->bookmarkValid(mark));
    const int where = table->recNo();
    EXPECT_FALSE(table->gotoBookmark(mark));
    EXPECT_EQ(table->recNo(), where);
}

TEST_P(CursorTest, LocateOnOneAndTwoFields)
{
    struct Case { QString fields; QVariantList values; int options; QString found; };
    const QList<Case> cases = {
        {QStringLiteral("Name"), {QStringLiteral("Bauer")}, DataSet::NoLocateOption, QStringLiteral("Bauer")},
        {QStringLiteral("Name"), {QStringLiteral("MEIER")}, DataSet::CaseInsensitive, QStringLiteral("meier")},
        {QStringLiteral("Name"), {QStringLiteral("MEIER")}, DataSet::NoLocateOption, QString()},
        {QStringLiteral("Name"), {QStringLiteral("Öz")}, DataSet::PartialKey, QStringLiteral("Özdemir")},
        {QStringLiteral("City;Active"), {QStringLiteral("Zürich"), true}, DataSet::NoLocateOption, QStringLiteral("Müller")},
        {QStringLiteral("City;Active"), {QStringLiteral("zürich"), false}, DataSet::NoLocateOption, QStringLiteral("meier")},
        {QStringLiteral("Amount"), {100.25}, DataSet::NoLocateOption, QStringLiteral("Özdemir")},
        {QStringLiteral("Born"), {QVariant()}, DataSet::NoLocateOption, QStringLiteral("Bauer")},
    };
    for (const Case &c : cases) {
        table->setRecNo(5);
        const bool found = table->locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, !c.found.isEmpty()) << c.fields.toStdString();
        EXPECT_EQ(name(), c.found.isEmpty() ? QStringLiteral("Äbi") : c.found) << c.fields.toStdString();
    }
    EXPECT_THROW(table->locate(QStringLiteral("Nope"), QStringLiteral("x")), DatabaseError);
}

// Letters whose case SQLite's NOCASE does not know (umlauts, the sharp s),
// and letters beyond ASCII that fold to one within it (the Kelvin sign, the
// long s), found ignoring case as the scan of a MemTable finds them, with
// and without an index on the names that ignores case.
TEST_P(CursorTest, LocateIgnoringCaseFindsWhatTheScanFinds)
{
    const QStringList stored = {
        QStringLiteral("\u212Aelvin"), QStringLiteral("\u017Fchmidt"), QStringLiteral("MÜLLER-Lüdenscheidt"),
        QStringLiteral("müller"), QStringLiteral("Öztürk"), QStringLiteral("\u1E9Etraße"), QStringLiteral("STRASSE"),
        QStringLiteral("@home"), QStringLiteral("Ahome"), QStringLiteral("kelvin"), QStringLiteral("Schmidt"),
        QStringLiteral("ÆØÅ ÿ"), QStringLiteral("\U0001F600 smile"), QStringLiteral("\U00010400 deseret"),
    };
    // The MariaDB test tables hold Latin-1, and the servers fold case with
    // their own lower(), which leaves the long s and the Kelvin sign alone.
    const bool latin1Only = backend->name() == QStringLiteral("MariaDB") || backend->name() == QStringLiteral("PostgreSQL");
    const auto storable = [&](const QString &text) {
        return !latin1Only || std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
    };
    QList<TestRow> rows;
    for (const QString &name : stored) {
        if (storable(name))
            rows.append({name, QString(), 0, QString(), false});
    }
    const std::unique_ptr<Backend> scanned = makeBackend(QStringLiteral("MemTable"));
    const std::unique_ptr<DataSet> reference = scanned->create(rows);
    table = backend->create(rows);
    const QStringList searched = {
        QStringLiteral("KELVIN"), QStringLiteral("kelvin"), QStringLiteral("SCHMIDT"), QStringLiteral("müller"),
        QStringLiteral("MÜLLER"), QStringLiteral("mül"), QStringLiteral("müller-lüdenscheidt"), QStringLiteral("öz"),
        QStringLiteral("ÖZTÜRK"), QStringLiteral("STRAßE"), QStringLiteral("strasse"), QStringLiteral("@H"),
        QStringLiteral("ahome"), QStringLiteral("æøå Ÿ"), QStringLiteral("\U0001F600"), QStringLiteral("\U00010428 DESERET"),
        QStringLiteral("niemand"), QStringLiteral("k"), QStringLiteral("ß"),
    };
    const bool sqlite = backend->name() == QStringLiteral("SQLite");
    for (const bool indexed : {false, true}) {
        if (indexed && !(sqlite && backend->exec(QStringLiteral("CREATE INDEX Name_nocase ON %1 (Name COLLATE NOCASE)"))))
            continue;
        for (const QString &text : searched) {
            if (!storable(text))
                continue;
            for (const int options : {int(DataSet::CaseInsensitive), DataSet::CaseInsensitive | DataSet::PartialKey}) {
                const bool expected = reference->locate(QStringLiteral("Name"), text, options);
                const bool found = table->locate(QStringLiteral("Name"), text, options);
                EXPECT_EQ(found, expected) << text.toStdString() << " options " << options << " indexed " << indexed;
                if (found && expected)
                    EXPECT_EQ(table->recNo(), reference->recNo()) << text.toStdString() << " options " << options;
            }
        }
    }
}

TEST_P(CursorTest, SignalsAreHeldWhileControlsAreDisabled)
{
    QSignalSpy scrolled(table.get(), &DataSet::scrolled);
    QSignalSpy changed(table.get(), &DataSet::dataChanged);
    table->next();
    EXPECT_EQ(scrolled.count(), 1);

    table->disableControls();
    table->disableControls();
    table->next();
    table->last();
    table->enableControls();
    EXPECT_EQ(changed.count(), 0);
    table->enableControls();
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(table->controlsDisabled());
    table->enableControls();
    EXPECT_EQ(changed.count(), 1);
}

TEST_P(CursorTest, ClosedDataSetRefusesToMove)
{
    table->close();
    EXPECT_FALSE(table->isActive());
    EXPECT_EQ(table->recordCount(), 0);
    EXPECT_EQ(table->fieldCount(), 0);
    EXPECT_THROW(table->next(), DatabaseError);
    table->open();
    EXPECT_EQ(table->recordCount(), 5);
}

TEST_P(CursorTest, RecordValuesLeaveTheCursorWhereItIs)
{
    table->setRecNo(2);
    const int name = table->fieldByName(QStringLiteral("Name"))->index();
    EXPECT_EQ(table->recordValues(3).value(name).toString(), QStringLiteral("Özdemir"));
    EXPECT_EQ(table->recordValues(5).value(name).toString(), QStringLiteral("Äbi"));
    EXPECT_TRUE(table->recordValues(0).isEmpty());
    EXPECT_TRUE(table->recordValues(6).isEmpty());
    EXPECT_EQ(table->recNo(), 2);
    table->edit();
    table->fieldByName(QStringLiteral("Name"))->setValue(QStringLiteral("Baur"));
    EXPECT_EQ(table->recordValues(2).value(name).toString(), QStringLiteral("Baur"));
    table->cancel();
    EXPECT_EQ(table->recordValues(2).value(name).toString(), QStringLiteral("Bauer"));
}

TEST_P(CursorTest, ScanHandsOutTheRecordsAsMovingThroughThemDoes)
{
    const int nameField = table->fieldByName(QStringLiteral("Name"))->index();
    const int bornField = table->fieldByName(QStringLiteral("Born"))->index();
    const auto text = [](const QVariant &name, const QVariant &born) -> QString {
        return name.toString() + u'/' + born.toDate().toString(Qt::ISODate);
    };
    const auto walk = [&] {
        QStringList seen;
        for (table->first(); !table->eof(); table->next()) {
            if (!table->isRecordGone())
                seen.append(text(table->field(nameField)->value(), table->field(bornField)->value()));
        }
        return seen;
    };
    const auto scan = [&](int stopAfter) {
        QStringList seen;
        table->scan({bornField, nameField}, [&](const ScannedRecord &record) {
            seen.append(text(record.value(1), record.value(0)));
            return seen.size() != stopAfter;
        });
        return seen;
    };

    // Sorted, with a record appended since, which the dataset shows last
    // until it reads the order again, and a record gone behind its back,
    // which both pass over.
    table->setSortFields(QStringLiteral("Name"));
    table->append();
    table->fieldByName(QStringLiteral("Name"))->setValue(QStringLiteral("Aaron"));
    table->post();
    backend->exec(QStringLiteral("DELETE FROM %1 WHERE Name = 'Bauer'"));
    const QStringList walked = walk();
    const bool memory = table->kind() == DataSet::Kind::Memory;   // nobody deletes there
    ASSERT_EQ(walked.size(), memory ? 6 : 5);
    EXPECT_EQ(walked.last(), QStringLiteral("Aaron/"));
    EXPECT_EQ(scan(-1), walked);
    EXPECT_EQ(table->recNo(), 6);
    EXPECT_TRUE(table->eof());

    // Äbi, then Bauer where it is gone, then meier.
    EXPECT_EQ(scan(2), walked.mid(0, 2));
    EXPECT_EQ(table->recNo(), memory ? 2 : 3);
    EXPECT_FALSE(table->eof());

    table->setFilterText(QStringLiteral("City like 'z%'"));
    table->setFiltered(true);
    EXPECT_EQ(scan(-1), walk());
    EXPECT_EQ(scan(-1).size(), 2);
}

TEST_P(CursorTest, FieldsSurviveAReopen)
{
    Field *city = table->fieldByName(QStringLiteral("City"));
    city->setDisplayName(QStringLiteral("Ort"));
    table->close();
    table->open();
    EXPECT_EQ(table->fieldByName(QStringLiteral("City")), city);
    EXPECT_EQ(city->displayText(), QStringLiteral("Zürich"));
    EXPECT_EQ(city->displayName(), QStringLiteral("Ort"));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, CursorTest, ::testing::ValuesIn(backendNames()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });
