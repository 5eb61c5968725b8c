#include "radicaleserver.h"
#include "scriptedinteraction.h"

#include "database_ui/navigator/tdbnavi.h"
#include "foundation/folders.h"
#include "modules/addrform.h"
#include "modules/carddavsettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Types the server's address and login into the settings, as a user does.
CardDavSettingsDialog *typeSettings(QDialog &dialog, const RadicaleServer &server)
{
    auto *settings = qobject_cast<CardDavSettingsDialog *>(&dialog);
    EXPECT_TRUE(settings);
    QTest::keyClicks(settings->urlEdit(), server.root().toString());
    QTest::keyClicks(settings->userEdit(), server.user());
    QTest::keyClicks(settings->passwordEdit(), server.password());
    return settings;
}

class CardDavFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VELMORA_REQUIRE_RADICALE(server);
        // No secret store of the developer's desktop is touched.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        book = server.createAddressBook();
        SetDataFolder(dir.filePath(u"data/"_s));
        here = openForm(u"here.mdb"_s);
        there = openForm(u"there.mdb"_s);
    }

    std::unique_ptr<TAddrForm> openForm(const QString &file)
    {
        auto form = std::make_unique<TAddrForm>();
        form->AddrFile = dir.filePath(file);
        EXPECT_TRUE(form->OpenDB());
        return form;
    }

    static void add(TAddrForm &form, const QString &name)
    {
        form.table().append();
        form.table().fieldByName(u"Name"_s)->setValue(name);
        form.table().post();
    }

    static void set(TAddrForm &form, const QString &name, const QString &city)
    {
        ASSERT_TRUE(form.table().locate(u"Name"_s, name));
        form.table().edit();
        form.table().fieldByName(u"City"_s)->setValue(city);
        form.table().post();
    }

    static void sync(TAddrForm &form)
    {
        auto *entry = form.searchNavigator()->toolMenu()->findChild<QAction *>(u"mnCardDavSync"_s);
        ASSERT_TRUE(entry);
        entry->trigger();
    }

    QTemporaryDir dir;
    RadicaleServer server;
    QUrl book;
    ScriptedInteraction answers;
    std::unique_ptr<TAddrForm> here;
    std::unique_ptr<TAddrForm> there;
};

TEST_F(CardDavFormTest, TheToolsMenuSyncsAfterTheSettingsAndAsksAboutConflictsAndDeletions)
{
    add(*here, u"Gerber"_s);
    add(*here, u"Vogt"_s);
    // No settings yet: the first sync asks for them; the test button finds the book.
    answers.dialogAnswer = [&](QDialog &dialog) {
        CardDavSettingsDialog *settings = typeSettings(dialog, server);
        EXPECT_TRUE(settings->findChild<QLabel *>(u"lbPasswordKept"_s)->text().contains(u"nicht gespeichert, weil kein Schlüsselbund"_s));
        QTest::mouseClick(settings->findChild<QPushButton *>(u"btTest"_s), Qt::LeftButton);
        EXPECT_EQ(settings->testResult()->text(), u"Verbunden: "_s + book.toString());
        return Interaction::Ok;
    };
    sync(*here);
    EXPECT_EQ(answers.dialogCaptions, QStringList{u"CardDAV-Einstellungen"_s});
    EXPECT_TRUE(answers.lastText().contains(u"Gesendet: 2 neu, 0 geändert."_s)) << qPrintable(answers.lastText());

    // The password stays in memory: no file of the data folder holds it.
    QDirIterator files(dir.filePath(u"data"_s), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(server.password().toUtf8())) << qPrintable(file.fileName());
    }

    sync(*there);
    EXPECT_EQ(answers.dialogCaptions.size(), 1) << "asked for the settings again";
    EXPECT_TRUE(answers.lastText().contains(u"Empfangen: 2 neu, 0 geändert."_s)) << qPrintable(answers.lastText());
    EXPECT_EQ(there->table().recordCount(), 2);

    // Both changed: both versions are shown, and "Alle" keeps both.
    set(*here, u"Gerber"_s, u"Aarau"_s);
    sync(*here);
    set(*there, u"Gerber"_s, u"Olten"_s);
    answers.buttonAnswers.enqueue(Interaction::All);
    sync(*there);
    const auto conflict = std::find_if(answers.messages.cbegin(), answers.messages.cend(), [](const auto &shown) {
        return shown.text.contains(u"wurde hier und auf dem Server geändert"_s);
    });
    ASSERT_NE(conflict, answers.messages.cend());
    EXPECT_TRUE(conflict->text.contains(u"Aarau"_s) && conflict->text.contains(u"Olten"_s)) << qPrintable(conflict->text);
    EXPECT_TRUE(answers.lastText().contains(u"Konflikte gelöst: 1."_s)) << qPrintable(answers.lastText());
    EXPECT_EQ(there->table().recordCount(), 3);
    sync(*here);
    EXPECT_EQ(here->table().recordCount(), 3);

    // The first deletion is asked for.
    ASSERT_TRUE(there->table().locate(u"Name"_s, u"Vogt"_s));
    there->table().remove();
    answers.buttonAnswers.enqueue(Interaction::Yes);
    sync(*there);
    EXPECT_TRUE(answers.messages.at(answers.messages.size() - 2).text.contains(u"Sollen Löschungen künftig"_s));
    EXPECT_TRUE(answers.lastText().contains(u"Gelöscht: 0 hier, 1 auf dem Server."_s)) << qPrintable(answers.lastText());
    // The other database asks once for itself.
    answers.buttonAnswers.enqueue(Interaction::Yes);
    sync(*here);
    EXPECT_TRUE(answers.buttonAnswers.isEmpty());
    EXPECT_FALSE(here->table().locate(u"Name"_s, u"Vogt"_s));
}

TEST_F(CardDavFormTest, WithTheSettingTheAddressBookSyncsOnceItHasOpened)
{
    for (const QString &name : {u"Gerber"_s, u"Vogt"_s, u"Zbinden"_s})
        add(*here, name);
    answers.dialogAnswer = [&](QDialog &dialog) {
        CardDavSettingsDialog *settings = typeSettings(dialog, server);
        EXPECT_FALSE(settings->syncAtStartBox()->isChecked());
        QTest::keyClick(settings->syncAtStartBox(), Qt::Key_Space);
        return Interaction::Ok;
    };
    // The address the user is on stays the current one.
    ASSERT_TRUE(here->table().locate(u"Name"_s, u"Vogt"_s));
    sync(*here);
    EXPECT_TRUE(answers.lastText().contains(u"Gesendet: 3 neu, 0 geändert."_s)) << qPrintable(answers.lastText());
    EXPECT_EQ(here->table().fieldByName(u"Name"_s)->value().toString(), u"Vogt"_s);

    // The page opens first; the sync follows with the events.
    const std::unique_ptr<TAddrForm> later = openForm(u"later.mdb"_s);
    EXPECT_EQ(later->table().recordCount(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return later->table().recordCount() == 3; }, 60000));
    EXPECT_TRUE(answers.lastText().contains(u"Empfangen: 3 neu, 0 geändert."_s)) << qPrintable(answers.lastText());
    EXPECT_EQ(answers.dialogCaptions.size(), 1) << "asked for the settings again";
}

// A self-signed certificate is shown with its fingerprint; trusted once,
// it is not asked about again.
TEST(CardDavCertificateFormTest, AnAcceptedCertificateIsTrustedFromThenOn)
{
    RadicaleServer server(RadicaleServer::Scheme::Https);
    VELMORA_REQUIRE_RADICALE(server);
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    server.createAddressBook();
    QTemporaryDir dir;
    SetDataFolder(dir.filePath(u"data/"_s));
    ScriptedInteraction answers;
    answers.dialogAnswer = [&](QDialog &dialog) {
        typeSettings(dialog, server);
        return Interaction::Ok;
    };
    TAddrForm form;
    form.AddrFile = dir.filePath(u"here.mdb"_s);
    ASSERT_TRUE(form.OpenDB());
    auto *entry = form.searchNavigator()->toolMenu()->findChild<QAction *>(u"mnCardDavSync"_s);
    ASSERT_TRUE(entry);

    QString fingerprint;
    for (qsizetype i = 0; i < server.certificateDigest().size(); i += 2)
        fingerprint += (i > 0 ? u":"_s : QString()) + QString::fromLatin1(server.certificateDigest().mid(i, 2)).toUpper();
    answers.buttonAnswers.enqueue(Interaction::No);
    entry->trigger();
    ASSERT_GE(answers.messages.size(), 2);
    const QString question = answers.messages.at(answers.messages.size() - 2).text;
    EXPECT_TRUE(question.contains(u"nicht vertrauenswürdig"_s) && question.contains(fingerprint)) << qPrintable(question);
    EXPECT_TRUE(answers.lastText().contains(u"nicht vertrauenswürdig"_s)) << qPrintable(answers.lastText());

    answers.buttonAnswers.enqueue(Interaction::Yes);
    entry->trigger();
    EXPECT_TRUE(answers.lastText().startsWith(u"Abgleich mit dem Adressbuch beendet."_s)) << qPrintable(answers.lastText());
    const qsizetype asked = answers.messages.size();
    entry->trigger();
    EXPECT_EQ(answers.messages.size(), asked + 1) << "asked about the certificate again";
    EXPECT_TRUE(answers.lastText().startsWith(u"Abgleich mit dem Adressbuch beendet."_s)) << qPrintable(answers.lastText());
}

} // namespace
