#include "web/rules/explorerrules.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(ExplorerRules, ItemPathHasNoDoubledSlash)
{
    EXPECT_EQ(itemPath(QStringLiteral("/"), QStringLiteral("vmlinuz")), QStringLiteral("/vmlinuz"));
    EXPECT_EQ(itemPath(QStringLiteral("/home/anna"), QStringLiteral("Brief.txt")),
              QStringLiteral("/home/anna/Brief.txt"));
}

TEST(ExplorerRules, ToggleCollapsesWidePanelsAndWidensNarrowOnes)
{
    struct Case
    {
        int strip;
        int panel;
        int expected;
    };
    const Case cases[] = {
        {14, 200, 14}, {14, 20, 14}, {14, 19, 200}, {14, 14, 200}, {14, 450, 14}, {14, 10, 200},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.panel);
        EXPECT_EQ(toggledPanelWidth(test.strip, test.panel), test.expected);
    }
}

TEST(ExplorerRules, NewFolderCreatesNestedFoldersInsideTheParent)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString parent = root.path() + u"/shown/";
    ASSERT_TRUE(QDir().mkpath(parent));

    EXPECT_TRUE(createNestedFolder(parent, QStringLiteral("a\\b")));
    EXPECT_TRUE(QFileInfo(parent + u"a/b").isDir());
    EXPECT_TRUE(createNestedFolder(parent, QStringLiteral("c/d/e")));
    EXPECT_TRUE(QFileInfo(parent + u"c/d/e").isDir());
    EXPECT_TRUE(createNestedFolder(parent, QStringLiteral("/abs")));
    EXPECT_TRUE(QFileInfo(parent + u"abs").isDir());

    EXPECT_FALSE(createNestedFolder(parent, QStringLiteral("../outside")));
    EXPECT_FALSE(createNestedFolder(parent, QStringLiteral("x/../../outside")));
    EXPECT_FALSE(QFileInfo::exists(root.path() + u"/outside"));
    EXPECT_FALSE(createNestedFolder(parent, QStringLiteral("/")));
}

TEST(ExplorerRules, NewFolderFailsWhereNothingCanBeCreated)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QFile blocker(root.path() + u"/datei");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(createNestedFolder(root.path() + u'/', QStringLiteral("datei/unter")));
}
