#include "database/adolib/adolib.h"
#include "database/dataset/memtable.h"
#include "database/dataset/sqltable.h"
#include "database/dbmod/fieldlists.h"
#include "database/engines/connection.h"
#include "database/schema/schemas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// The address book's own table, created from its schema text in a SQLite file.
class FieldListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString file = folder.filePath(QStringLiteral("Address.mdb"));
        ASSERT_TRUE(CreateJetDatabase(file));
        lib.DBCom = AddressSchema();
        ASSERT_TRUE(lib.ADOOpen(&connection, file));
        lib.CreateAllTables();
        address = std::make_unique<SqlTable>(connection.engine(), QStringLiteral("Address"));
        address->open();
        all = address->fieldNames();
    }

    QStringList expand(const QString &spec)
    {
        QStringList list = {QStringLiteral("stale")};
        ExpandFieldList(address.get(), list, spec);
        return list;
    }

    QTemporaryDir folder;
    TADOLib lib;
    Connection connection;
    std::unique_ptr<SqlTable> address;
    QStringList all;
};

TEST_F(FieldListTest, AllFieldsAndExclusions)
{
    ASSERT_TRUE(all.contains(QStringLiteral("Note")));
    ASSERT_TRUE(all.contains(QStringLiteral("Picture")));
    EXPECT_EQ(expand(QString()), all);
    EXPECT_EQ(expand(QStringLiteral("*")), all);

    QStringList withoutNoteAndPicture = all;
    withoutNoteAndPicture.removeAll(QStringLiteral("Note"));
    withoutNoteAndPicture.removeAll(QStringLiteral("Picture"));
    EXPECT_EQ(expand(QStringLiteral("*,-Note,-Picture")), withoutNoteAndPicture);
    EXPECT_EQ(expand(QStringLiteral("*|-Note|-Picture")), withoutNoteAndPicture);

    QStringList nameFirst = all;
    nameFirst.removeAll(QStringLiteral("Name"));
    nameFirst.prepend(QStringLiteral("name"));
    EXPECT_EQ(expand(QStringLiteral("name;*")), nameFirst);
}

TEST_F(FieldListTest, SeparatorsRepeatsAndMappings)
{
    struct Case { const char *spec; QStringList expected; };
    const QList<Case> cases = {
        {"Name;Firstname;Name", {QStringLiteral("Name"), QStringLiteral("Firstname")}},
        {"Name;Firstname;NAME", {QStringLiteral("Name"), QStringLiteral("Firstname")}},
        {"Name->Nachname|City", {QStringLiteral("Name->Nachname"), QStringLiteral("City")}},
        {"Name<br>City<br>Zip", {QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Zip")}},
        {"Name\tCity,Zip", {QStringLiteral("Name"), QStringLiteral("City,Zip")}},
        {"Name,City,-City", {QStringLiteral("Name")}},
        {"Name,City,-city", {QStringLiteral("Name"), QStringLiteral("City")}},
        {"Name,City,", {QStringLiteral("Name"), QStringLiteral("City")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expand(QString::fromLatin1(c.spec)), c.expected) << c.spec;
}

TEST_F(FieldListTest, TextsAndNames)
{
    EXPECT_EQ(FieldListText(address.get(), QStringLiteral("Name;City")), QStringLiteral("Name,City,"));
    EXPECT_EQ(FieldNamesDelimited(address.get()), all.join(QLatin1Char(';')));
    QStringList names = {QStringLiteral("stale")};
    GetFieldNameList(address.get(), names);
    EXPECT_EQ(names, all);

    address->close();
    EXPECT_EQ(FieldListText(address.get(), QStringLiteral("Name")), QString());
    EXPECT_EQ(FieldNamesDelimited(address.get()), QString());
    GetFieldNameList(address.get(), names);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(FieldListText(nullptr, QStringLiteral("*")), QString());
}
