#include "scriptedinteraction.h"

#include "database/engines/jetheader.h"
#include "database/engines/sqliteengine.h"
#include "modules/addrform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray contents(const QString &file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

// The address book on an "Address.mdb" that is the Jet sample database of
// an earlier installation.
class AddrTakeOver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(sample(), file()));
        form.AddrFile = file();
        form.AddrConnection.clear();
    }

    static QString sample()
    {
        // The suite has no data folder of its own: the path is cleaned, not followed.
        return QDir::cleanPath(qEnvironmentVariable("VELMORA_TEST_DATA") + QStringLiteral("/../../jet/data/nwind.mdb"));
    }
    QString file() const { return m_dir.filePath(QStringLiteral("Address.mdb")); }
    QString original() const { return m_dir.filePath(QStringLiteral("Address.jet")); }

    QTemporaryDir m_dir;
    ScriptedInteraction answers;
    TAddrForm form;
};

TEST_F(AddrTakeOver, YesTakesTheDataOverAndKeepsTheOriginal)
{
    answers.buttonAnswers.enqueue(Interaction::Yes);
    ASSERT_TRUE(form.OpenDB());
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(answers.messages.at(0).type, Interaction::DialogType::Confirmation);
    EXPECT_TRUE(answers.lastText().contains(original()));
    EXPECT_EQ(contents(original()), contents(sample()));
    EXPECT_FALSE(IsJetFile(file()));
    const QStringList tables = form.ADOCon.engine()->tableNames();
    EXPECT_TRUE(tables.contains(QStringLiteral("Umsätze")));
    EXPECT_TRUE(tables.contains(QStringLiteral("Order Details")));
    EXPECT_TRUE(tables.contains(QStringLiteral("Address")));
    EXPECT_EQ(form.table().recordCount(), 0);
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->inherits("TfrmWait") && widget->isVisible());

    // The new file is SQLite from now on: opening again asks nothing.
    form.CloseDB();
    ASSERT_TRUE(form.OpenDB());
    EXPECT_EQ(answers.messages.size(), 1);
}

TEST_F(AddrTakeOver, NoLeavesTheFileAndThePageSaysWhy)
{
    answers.buttonAnswers.enqueue(Interaction::No);
    form.show();
    ASSERT_EQ(answers.messages.size(), 2);
    EXPECT_EQ(answers.messages.at(0).type, Interaction::DialogType::Confirmation);
    EXPECT_EQ(answers.messages.at(1).type, Interaction::DialogType::Error);
    EXPECT_TRUE(answers.lastText().contains(file()));
    EXPECT_TRUE(answers.lastText().contains(QStringLiteral("ist eine Access-Datenbank (Jet) und kann nicht geöffnet werden")))
        << answers.lastText().toStdString();
    EXPECT_FALSE(form.table().isActive());

    // Asked once: the next open only says why.
    EXPECT_THROW(form.OpenDB(), DatabaseError);
    EXPECT_EQ(answers.messages.size(), 2);
    EXPECT_EQ(contents(file()), contents(sample()));
    EXPECT_FALSE(QFile::exists(original()));
}

} // namespace
