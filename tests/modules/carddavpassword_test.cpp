#include "scriptedinteraction.h"

#include "database_ui/navigator/tdbnavi.h"
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "modules/addrform.h"
#include "modules/carddavpassword.h"
#include "modules/carddavsettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A session bus of the test's own, on which a program holds KWallet's name
// and never answers a call.
class SilentSecretStore
{
public:
    SilentSecretStore()
    {
        QFile config(m_dir.filePath(u"bus.conf"_s));
        config.open(QIODevice::WriteOnly);
        config.write(u"<busconfig><type>session</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                     "<allow own=\"*\"/></policy></busconfig>"_s
                         .arg(m_dir.filePath(u"bus"_s))
                         .toUtf8());
        config.close();
        m_bus.start(u"dbus-daemon"_s, {u"--nofork"_s, u"--print-address=1"_s, u"--config-file="_s + config.fileName()});
        if (!m_bus.waitForReadyRead(10000))
            return;
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());
        m_holder.setProcessChannelMode(QProcess::MergedChannels);
        m_holder.start(u"/usr/bin/python3"_s, {u"-c"_s,
                                               u"import sys, time, dbus\n"
                                               "bus = dbus.bus.BusConnection(sys.argv[1])\n"
                                               "bus.request_name('org.kde.kwalletd5')\n"
                                               "print('held', flush=True)\n"
                                               "time.sleep(600)\n"_s,
                                               m_address});
        if (!m_holder.waitForReadyRead(10000) || !m_holder.readAll().contains("held"))
            m_address.clear();
    }

    ~SilentSecretStore()
    {
        for (QProcess *process : {&m_holder, &m_bus}) {
            process->kill();
            process->waitForFinished();
        }
    }

    // Empty when the bus or the name holder did not come up.
    const QString &address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_holder;
    QString m_address;
};

TEST(CardDavPasswordTest, ASecretStoreThatNeverAnswersIsGivenUpAndThePasswordAsked)
{
    if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty()) {
        if (qgetenv("CI") == "true")
            FAIL() << "dbus-daemon is not installed";
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    const SilentSecretStore store;
    ASSERT_FALSE(store.address().isEmpty()) << "the private session bus did not come up";
    qputenv("DBUS_SESSION_BUS_ADDRESS", store.address().toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("KDE_SESSION_VERSION", "5");
    CardDavPassword::setTimeout(500);

    QTemporaryDir dir;
    SetDataFolder(dir.filePath(u"data/"_s));
    WriteIniValue(u"CardDAV"_s, u"Url"_s, u"http://127.0.0.1:9/"_s);
    WriteIniValue(u"CardDAV"_s, u"User"_s, u"anna"_s);
    ScriptedInteraction answers;
    QString said;
    QString typed = u"(nicht gezeigt)"_s;
    answers.dialogAnswer = [&](QDialog &dialog) {
        said = dialog.findChild<QLabel *>(u"lbPasswordKept"_s)->text();
        typed = qobject_cast<CardDavSettingsDialog *>(&dialog)->passwordEdit()->text();
        return Interaction::Cancel;
    };
    TAddrForm form;
    form.AddrFile = dir.filePath(u"here.mdb"_s);
    ASSERT_TRUE(form.OpenDB());
    form.searchNavigator()->toolMenu()->findChild<QAction *>(u"mnCardDavSync"_s)->trigger();
    EXPECT_EQ(answers.dialogCaptions, QStringList{u"CardDAV-Einstellungen"_s});
    EXPECT_EQ(said, u"Das Kennwort wird nicht gespeichert, weil der Schlüsselbund des Desktops nicht antwortet "
                    "(keine Antwort innerhalb einer Sekunde); es gilt, bis das Programm endet."_s);
    EXPECT_EQ(typed, QString());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
