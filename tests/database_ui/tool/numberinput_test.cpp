#include "scriptedinteraction.h"
#include "toolrunner.h"

#include "database_ui/datasource/tdatasource.h"
#include "database_ui/tool/dbtool.h"
#include "database_ui/tool/filterpage.h"
#include "database_ui/tool/searchpages.h"
#include "database_ui/tool/valuepages.h"
#include "database_ui/widgets/tdbedit.h"

#include "database/dataset/memtable.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// A number as typed; what a field of each kind stores of it (nullopt:
// refused, the field keeps 5), and the number a filter compares with.
struct Input
{
    const char *typed;
    std::optional<double> integer;
    std::optional<double> number;   // for double and currency fields, and filters
};

const QList<Input> &inputs()
{
    static const QList<Input> cases{
        {"1.234,5", std::nullopt, 1234.5},
        {"7,75", std::nullopt, 7.75},
        {"12x", std::nullopt, std::nullopt},
        {"5x", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"-0", 0, 0},
        {"1'234.50", std::nullopt, 1234.5},
        {"1.234", 1234, 1234},
        {"1.234.567", 1234567, 1234567},
        {"12.5", std::nullopt, 12.5},
        {"-3", -3, -3},
        {"1.234,00", 1234, 1234},
        {"1,5e3", 1500, 1500},
        {"1.23,4", std::nullopt, std::nullopt},
        {"2.147.483.647", 2147483647, 2147483647},
        {"inf", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
    };
    return cases;
}

const QStringList NumberFields{u"Count"_s, u"Cost"_s, u"Price"_s};

std::optional<double> stored(const Input &input, const QString &field)
{
    return field == u"Count"_s ? input.integer : input.number;
}

class NumberInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_table.addFieldDef(u"Count"_s, FieldType::Integer);
        m_table.addFieldDef(u"Cost"_s, FieldType::Float);
        m_table.addFieldDef(u"Price"_s, FieldType::Currency);
        m_table.createDataSet();
        m_table.append();
        for (const QString &field : NumberFields)
            m_table.fieldByName(field)->setValue(5);
        m_table.post();
    }

    // The record holds number where its field can, 0 elsewhere; the filter
    // then finds it exactly where the number is held.
    void holdInEveryField(double number)
    {
        m_table.edit();
        for (const QString &field : NumberFields) {
            const bool whole = std::trunc(number) == number && std::fabs(number) < 2147483648.0;
            m_table.fieldByName(field)->setValue(field == u"Count"_s && !whole ? 0.0 : number);
        }
        m_table.post();
    }

    double value(const QString &field) const { return m_table.fieldByName(field)->value().toDouble(); }

    ScriptedInteraction m_ui;
    MemTable m_table;
    TdbTool m_tool;
};

} // namespace

TEST_F(NumberInput, TheDataAwareBoxStoresWhatTheUserMeansOrNothing)
{
    TDataSource source;
    source.setDataSet(&m_table);
    for (const Input &input : inputs()) {
        for (const QString &field : NumberFields) {
            SCOPED_TRACE(std::string(input.typed) + " into " + field.toStdString());
            m_ui.messages.clear();
            TDBEdit edit;
            edit.link().setDataSource(&source);
            edit.link().setFieldName(field);
            edit.setFocus();
            edit.selectAll();
            QTest::keyClicks(&edit, QString::fromUtf8(input.typed));
            QTest::keyClick(&edit, Qt::Key_Return);
            if (m_table.state() != DataSet::State::Browse)
                m_table.post();
            const std::optional<double> expected = stored(input, field);
            EXPECT_DOUBLE_EQ(value(field), expected.value_or(5));
            EXPECT_EQ(m_ui.messages.size(), expected ? 0 : 1);
            m_table.edit();
            m_table.fieldByName(field)->setValue(5);
            m_table.post();
        }
    }
}

TEST_F(NumberInput, TheSetValuesPageStoresWhatTheUserMeansOrSaysWhy)
{
    for (const Input &input : inputs()) {
        for (const QString &field : NumberFields) {
            SCOPED_TRACE(std::string(input.typed) + " into " + field.toStdString());
            m_ui.messages.clear();
            m_ui.buttonAnswers.clear();
            WhenShown(m_tool, [&] {
                SetValuePage *page = m_tool.tabSetValue;
                page->eFieldSetV->setEditText(field);
                page->eValueSetV->setEditText(QString::fromUtf8(input.typed));
                m_ui.buttonAnswers.enqueue(Interaction::Yes);
                click(page->btOk);
            });
            m_tool.setValue(&m_table, QString());
            const std::optional<double> expected = stored(input, field);
            m_table.first();
            EXPECT_DOUBLE_EQ(value(field), expected.value_or(5));
            ASSERT_FALSE(m_ui.messages.isEmpty());
            EXPECT_EQ(m_ui.messages.first().type,
                      expected ? Interaction::DialogType::Confirmation : Interaction::DialogType::Error);
            m_table.edit();
            m_table.fieldByName(field)->setValue(5);
            m_table.post();
        }
    }
}

TEST_F(NumberInput, TheFilterPagesCompareWithWhatTheUserMeansOrSayWhy)
{
    for (const Input &input : inputs()) {
        holdInEveryField(input.number.value_or(5));
        for (const QString &field : NumberFields) {
            const bool held = input.number && (field != u"Count"_s || input.integer);
            for (const bool fieldPage : {false, true}) {
                SCOPED_TRACE(std::string(input.typed) + " on " + field.toStdString()
                             + (fieldPage ? " (field filter)" : " (filter)"));
                m_ui.messages.clear();
                m_table.setFiltered(false);
                m_table.setFilterText(QString());
                if (fieldPage) {
                    WhenShown(m_tool, [&] {
                        FieldFilterPage *page = m_tool.tabFieldFilter;
                        page->edFField->setEditText(field);
                        page->eFilter->setEditText(QString::fromUtf8(input.typed));
                        click(page->btSetFilter);
                    });
                    m_tool.FieldFilter(&m_table, QString(), field);
                } else {
                    WhenShown(m_tool, [&] {
                        FilterPage *page = m_tool.tabFilter;
                        page->edFeld[0]->setEditText(field);
                        page->edWert[0]->setEditText(QString::fromUtf8(input.typed));
                        click(page->btSetFilter);
                    });
                    m_tool.Filter(&m_table, QString(), true, QString());
                }
                if (input.number) {
                    EXPECT_TRUE(m_table.isFiltered()) << m_table.filterText().toStdString();
                    EXPECT_EQ(m_table.recordCount(), held ? 1 : 0) << m_table.filterText().toStdString();
                    EXPECT_TRUE(m_ui.messages.isEmpty()) << m_ui.lastText().toStdString();
                } else {
                    EXPECT_FALSE(m_table.isFiltered()) << m_table.filterText().toStdString();
                    ASSERT_EQ(m_ui.messages.size(), 1);
                    EXPECT_EQ(m_ui.messages.first().type, Interaction::DialogType::Error);
                }
            }
        }
        m_table.setFiltered(false);
    }
}
