#include "testtables.h"

#include "database_ui/datasource/tdatasource.h"
#include "database_ui/widgets/tdbedit.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

TEST(DataSourceTest, PassesTheDataSetsSignalsOn)
{
    auto table = controlTable();
    TDataSource source;
    source.setDataSet(table.get());
    QSignalSpy scrolled(&source, &TDataSource::scrolled);
    QSignalSpy state(&source, &TDataSource::stateChanged);
    QSignalSpy changed(&source, &TDataSource::recordChanged);
    QSignalSpy data(&source, &TDataSource::dataChanged);
    table->next();
    table->edit();
    table->fieldByName(QStringLiteral("Name"))->setValue(QStringLiteral("Baur"));
    table->post();
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_EQ(state.count(), 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(data.count(), 1);

    source.setDataSet(nullptr);
    table->next();
    EXPECT_EQ(scrolled.count(), 1);
}

TEST(DataSourceTest, ControlsShowNothingWithoutAnOpenDataSet)
{
    auto table = controlTable();
    auto other = controlTable();
    other->last();
    TDataSource source;
    TDBEdit edit;
    edit.link().setDataSource(&source);
    edit.link().setFieldName(QStringLiteral("Name"));
    EXPECT_TRUE(edit.text().isEmpty());

    source.setDataSet(table.get());
    EXPECT_EQ(edit.text(), QStringLiteral("Müller"));
    EXPECT_FALSE(edit.isReadOnly());
    table->close();
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_FALSE(edit.link().write(QStringLiteral("x")));
    table->open();
    EXPECT_EQ(edit.text(), QStringLiteral("Müller"));

    source.setDataSet(other.get());
    EXPECT_EQ(edit.text(), QStringLiteral("Özdemir"));

    QSignalSpy rebound(&source, &TDataSource::dataSetChanged);
    other.reset();
    EXPECT_EQ(rebound.count(), 1);
    EXPECT_EQ(source.dataSet(), nullptr);
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.link().field(), nullptr);
}

TEST(DataSourceTest, ControlsOutliveTheirDataSource)
{
    auto table = controlTable();
    auto source = std::make_unique<TDataSource>();
    source->setDataSet(table.get());
    TDBEdit edit;
    edit.link().setDataSource(source.get());
    edit.link().setFieldName(QStringLiteral("Name"));
    source.reset();
    EXPECT_EQ(edit.link().field(), nullptr);
    EXPECT_TRUE(edit.text().isEmpty());
    table->next();
}
