#include "scriptedinteraction.h"

#include "database/engines/jetheader.h"
#include "database/engines/sqliteengine.h"
#include "database_ui/wait/frmwait.h"
#include "modules/addrform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

// What a take-over that did not finish leaves: the Jet file as
// "Address.jet" beside an address book without records, or none.
TEST_F(AddrTakeOver, AJetFileBesideAnEmptyAddressBookIsOfferedAgain)
{
    for (const bool emptyBook : {false, true}) {
        SCOPED_TRACE(emptyBook ? "empty address book" : "no address book");
        form.CloseDB();
        QFile::remove(original());
        ASSERT_TRUE(QFile::rename(file(), original()));
        if (emptyBook) {
            SqliteEngine db(file(), SqliteEngine::OpenMode::CreateFile);
            db.open();
            db.exec(QStringLiteral("create table Address (Id integer)"));
        }
        answers.messages.clear();
        answers.buttonAnswers.enqueue(Interaction::Yes);
        TAddrForm again;
        again.AddrFile = file();
        again.AddrConnection.clear();
        ASSERT_TRUE(again.OpenDB());
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.lastText().contains(QStringLiteral("ist leer, daneben liegt aber"))) << answers.lastText().toStdString();
        EXPECT_TRUE(answers.lastText().contains(original()));
        EXPECT_TRUE(again.ADOCon.engine()->tableNames().contains(QStringLiteral("Umsätze")));
        EXPECT_EQ(contents(original()), contents(sample()));
        again.CloseDB();
        // Put back for the next round: the Jet file under its own name.
        QFile::remove(file());
        ASSERT_TRUE(QFile::rename(original(), file()));
    }
}

// A copy of the sample on which libmdb never ends its catalog. The wait
// dialog is there from the start of the reading: its cancel button stops
// it, or the reader is stopped when it sends nothing for a while. Either
// way the address book says so and keeps the file as it was, under its name.
TEST_F(AddrTakeOver, AFileTheReaderCannotFinishIsRefusedAndKept)
{
    QFile in(file());
    ASSERT_TRUE(in.open(QIODevice::ReadWrite));
    ASSERT_TRUE(in.seek(1531376));
    in.write("\x01", 1);
    in.close();
    const QByteArray damaged = contents(file());
    const struct
    {
        bool cancel;
        const char *messagePart;
    } cases[] = {
        {true, "abgebrochen"},
        {false, "nichts geliefert"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.messagePart);
        TAddrForm book;
        book.AddrFile = file();
        book.AddrConnection.clear();
        answers.buttonAnswers.enqueue(Interaction::Yes);
        bool shown = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *wait = qobject_cast<TfrmWait *>(widget);
                if (wait && wait->isVisible() && !shown) {
                    shown = true;
                    if (c.cancel)
                        QTest::mouseClick(wait->btnCancel, Qt::LeftButton);
                }
            }
        });
        watcher.start(50);
        try {
            book.OpenDB();
            ADD_FAILURE() << "a damaged file was taken over";
        } catch (const DatabaseError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.messagePart))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(file()));
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(contents(file()), damaged);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Address.mdb")});
        for (QWidget *widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(widget->inherits("TfrmWait") && widget->isVisible());
    }
}

} // namespace
