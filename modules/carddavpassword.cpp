#include "modules/carddavpassword.h"

#include <QEventLoop>
#include <QHash>

#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {

const QString Service = u"Velmora CardDAV"_s;

struct Store
{
    bool tried = false;
    bool available = false;
    QString problem;   // why there is none, when it said so
    QHash<QString, QString> inMemory;
};

Store &kept()
{
    static Store state;
    return state;
}

QString keyOf(const QString &url, const QString &user)
{
    return user + u'@' + url;
}

// Without a session bus there is no secret store, and asking would only
// start a bus of its own.
bool mayAsk()
{
    Store &state = kept();
    if (!state.tried) {
        state.tried = true;
        state.available = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    }
    return state.available;
}

// Runs a job to its end; false, noting why, when there is no store.
bool finish(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (job.error() == QKeychain::NoBackendAvailable || job.error() == QKeychain::OtherError) {
        kept().available = false;
        kept().problem = job.errorString();
        return false;
    }
    return true;
}

} // namespace

QString CardDavPassword::read(const QString &url, const QString &user)
{
    const QString key = keyOf(url, user);
    if (kept().inMemory.contains(key) || !mayAsk())
        return kept().inMemory.value(key);
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(key);
    if (!finish(job) || job.error() != QKeychain::NoError)
        return {};
    kept().inMemory.insert(key, job.textData());
    return job.textData();
}

void CardDavPassword::store(const QString &url, const QString &user, const QString &password)
{
    const QString key = keyOf(url, user);
    kept().inMemory.insert(key, password);
    if (!mayAsk())
        return;
    QKeychain::WritePasswordJob job(Service);
    job.setKey(key);
    job.setTextData(password);
    finish(job);
}

QString CardDavPassword::whereKept()
{
    if (mayAsk())
        return u"Das Kennwort wird im Schlüsselbund des Desktops aufbewahrt."_s;
    const QString why = kept().problem.isEmpty() ? u"kein Schlüsselbund des Desktops (Secret Service oder KWallet) läuft"_s
                                                  : u"der Schlüsselbund des Desktops nicht antwortet (%1)"_s.arg(kept().problem);
    return u"Das Kennwort wird nicht gespeichert, weil %1; es gilt, bis das Programm endet."_s.arg(why);
}
