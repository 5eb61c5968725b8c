#include "database/schema/schemas.h"
#include "database/schema/schematext.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

namespace {

QStringList lines(const char *text)
{
    return QString::fromUtf8(text).split(u'\n');
}

TEST(SchemaText, SectionsFoundWhateverTheCaseAndEndOnlyAtColumnOne)
{
    const QStringList text = lines("[Tables]\nA\n[termin]\nId,integer\n  [DatEin] DATETIME,\n\nText,memo\n[Next]\nx");
    EXPECT_EQ(SchemaText::section(text, QStringLiteral("TERMIN")),
              lines("Id,integer\n  [DatEin] DATETIME,\n\nText,memo"));
    EXPECT_EQ(SchemaText::section(text, QStringLiteral("Next")), QStringList{QStringLiteral("x")});
    EXPECT_TRUE(SchemaText::section(text, QStringLiteral("Missing")).isEmpty());
    EXPECT_TRUE(SchemaText::section(text, QStringLiteral("Tab")).isEmpty());
}

TEST(SchemaText, FieldLines)
{
    struct Case
    {
        const char *line;
        bool defines;
        const char *name, *type, *size, *options;
    };
    const Case cases[] = {
        {"Name,varchar,30", true, "Name", "varchar", "30", ""},
        {"3,Name,varchar,30", true, "Name", "varchar", "30", ""},
        {",Name,varchar,30", true, "Name", "varchar", "30", ""},
        {"Name,varchar(30)", true, "Name", "varchar", "30", ""},
        {"Name,varchar(30),not null", true, "Name", "varchar", "30", "not null"},
        {"Id,integer,,not null", true, "Id", "integer", "", "not null"},
        {"Cat,varchar,20,,//Gruppe", true, "Cat", "varchar", "20", ""},
        {"  Flag,boolean  // Merker", true, "Flag", "logical", "", ""},
        {"Flag,Boolean", true, "Flag", "Boolean", "", ""},
        {"A,varchar,5,not null,ignored,too", true, "A", "varchar", "5", "not null"},
        {"A, varchar", true, "A", " varchar", "", ""},
        {"", false, "", "", "", ""},
        {"   ", false, "", "", "", ""},
        {"// only a comment", false, "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        SchemaText::FieldLine field;
        ASSERT_EQ(SchemaText::parseFieldLine(QString::fromUtf8(c.line), field), c.defines);
        if (!c.defines)
            continue;
        EXPECT_EQ(field.name, QString::fromUtf8(c.name));
        EXPECT_EQ(field.type, QString::fromUtf8(c.type));
        EXPECT_EQ(field.size, QString::fromUtf8(c.size));
        EXPECT_EQ(field.options, QString::fromUtf8(c.options));
    }
}

TEST(SchemaText, IndexLines)
{
    const SchemaText::IndexLine index = SchemaText::parseIndexLine(QStringLiteral("idx_X,i, Sort ,,Name desc"));
    EXPECT_EQ(index.name, u"idx_X");
    EXPECT_EQ(index.kind, u"i");
    EXPECT_EQ(index.fields, (QStringList{QStringLiteral("Sort"), QStringLiteral("Name desc")}));
}

TEST(SchemaText, BuiltInSchemasListTheirTables)
{
    const QStringList office = OfficeSchema();
    const QStringList address = AddressSchema();
    EXPECT_EQ(SchemaText::section(office, QStringLiteral("DBVersion")).first(), u"DBVersion=1");
    EXPECT_EQ(SchemaText::section(office, QStringLiteral("Tables")),
              lines("Company\nIni\nStatus\nAddress\nAddrContact\nArticle"));
    EXPECT_EQ(SchemaText::section(address, QStringLiteral("Tables")), lines("Ini\nStatus\nAddress\nAddrContact"));
    for (const char *only : {"Company", "idx_Company", "Article", "idx_Article", "v_3", "end"}) {
        EXPECT_FALSE(SchemaText::section(office, QString::fromUtf8(only)).isEmpty()) << only;
        EXPECT_TRUE(SchemaText::section(address, QString::fromUtf8(only)).isEmpty()) << only;
    }
    for (const char *both : {"Ini", "Inix", "idx_Inix", "Status", "Address", "idx_Address", "AddrContact",
                             "Termin/Pendenz/Memory", "idxTermin", "Brief", "idxBrief"}) {
        EXPECT_EQ(SchemaText::section(office, QString::fromUtf8(both)),
                  SchemaText::section(address, QString::fromUtf8(both)))
            << both;
        EXPECT_FALSE(SchemaText::section(address, QString::fromUtf8(both)).isEmpty()) << both;
    }
    EXPECT_EQ(SchemaText::section(office, QStringLiteral("idx_Status")), lines("idx_Starus,p,Code"));
    EXPECT_EQ(SchemaText::section(office, QStringLiteral("Address")).size(), 39);
    EXPECT_EQ(SchemaText::section(office, QStringLiteral("Article")).size(), 23);
}

} // namespace
