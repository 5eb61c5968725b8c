#include "database/dataset/memtable.h"
#include "database/dbmod/dbtabledoc.h"

#include <gtest/gtest.h>

namespace {

void defineAddress(MemTable &table)
{
    table.addFieldDef({QStringLiteral("Id"), FieldType::AutoInc, 0, true});
    table.addFieldDef({QStringLiteral("Name"), FieldType::String, 30, true});
    table.addFieldDef({QStringLiteral("Rating"), FieldType::Float, 0, false, 15});
    table.addFieldDef({QStringLiteral("Birthday"), FieldType::DateTime});
    table.addFieldDef({QStringLiteral("AVeryLongFieldNameOfMore"), FieldType::Memo});
    table.createDataSet();
}

} // namespace

TEST(DBTableDoc, EveryModeDescribesTheFields)
{
    MemTable table;
    defineAddress(table);
    struct Case { const char *mode; QStringList lines; } cases[] = {
        {"", {QStringLiteral("1;Id;AutoInc;;not null"), QStringLiteral("2;Name;String;30;not null"),
              QStringLiteral("3;Rating;Float;15;"), QStringLiteral("4;Birthday;DateTime;;"),
              QStringLiteral("5;AVeryLongFieldNameOfMore;Memo;;")}},
        {"list", {QStringLiteral("Id,autoinc,,not null"), QStringLiteral("Name,varchar,30,not null"),
                  QStringLiteral("Rating,float,15,"), QStringLiteral("Birthday,datetime,,"),
                  QStringLiteral("AVeryLongFieldNameOfMore,memo,,")}},
        {"nam", {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Rating"),
                 QStringLiteral("Birthday"), QStringLiteral("AVeryLongFieldNameOfMore")}},
        {"crea", {QStringLiteral("Id autoinc not null,"), QStringLiteral("Name varchar(30) not null,"),
                  QStringLiteral("Rating float(15),"), QStringLiteral("Birthday datetime,"),
                  QStringLiteral("AVeryLongFieldNameOfMore memo")}},
        {"other", {}},
        {"DOC", {}},
    };
    for (const auto &c : cases) {
        QStringList lines{QStringLiteral("kept")};
        const int count = DBTableDoc(table, lines, QString::fromLatin1(c.mode));
        EXPECT_EQ(count, c.lines.isEmpty() ? 0 : 5) << c.mode;
        EXPECT_EQ(lines, QStringList{QStringLiteral("kept")} + c.lines) << c.mode;
    }
}

TEST(DBTableDoc, PaddedDocumentPushesLongNamesRight)
{
    MemTable table;
    defineAddress(table);
    QStringList lines;
    EXPECT_EQ(DBTableDoc(table, lines, QStringLiteral("doc")), 5);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Tabelle"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("Nr    Name                Typ                 Size                Null"));
    EXPECT_EQ(lines[3], QString(70, u'-'));
    EXPECT_EQ(lines[4], QStringLiteral("1     Id                  AutoInc             a                   no"));
    EXPECT_EQ(lines[5], QStringLiteral("2     Name                String              30                  no"));
    EXPECT_EQ(lines[6], QStringLiteral("3     Rating              Float               15                  yes"));
    EXPECT_EQ(lines[7], QStringLiteral("4     Birthday            DateTime            d                   yes"));
    EXPECT_EQ(lines[8], QStringLiteral("5     AVeryLongFieldNameOfMoreMemo                m                   yes"));
}

TEST(DBTableDoc, DatasetWithoutFieldsGivesOnlyTheTitleBlock)
{
    MemTable empty;
    QStringList doc;
    EXPECT_EQ(DBTableDoc(empty, doc, QStringLiteral("doc")), 0);
    EXPECT_EQ(doc.size(), 4);
    QStringList crea;
    EXPECT_EQ(DBTableDoc(empty, crea, QStringLiteral("crea")), 0);
    EXPECT_TRUE(crea.isEmpty());
}
