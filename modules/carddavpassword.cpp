#include "modules/carddavpassword.h"

#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString Service = u"Velmora CardDAV"_s;

struct Store
{
    bool tried = false;
    bool available = false;
    QString problem;   // why there is none, when it said so
    QHash<QString, QString> inMemory;
    int timeoutMs = 30000;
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

// Runs job, made with new, to its end and hands it to done; false, noting
// why, when there is no store or it does not answer in time. A job that
// does not answer is left to delete itself whenever it ends.
bool finish(QKeychain::Job *job, const std::function<void(QKeychain::Job &)> &done = {})
{
    job->setAutoDelete(false);
    bool ended = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QTimer::singleShot(kept().timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!ended)
        loop.exec();
    if (!ended) {
        job->setAutoDelete(true);
        kept().available = false;
        const int seconds = (kept().timeoutMs + 999) / 1000;
        kept().problem = seconds == 1 ? u"keine Antwort innerhalb einer Sekunde"_s
                                      : u"keine Antwort innerhalb von %1 Sekunden"_s.arg(seconds);
        return false;
    }
    const std::unique_ptr<QKeychain::Job> owner(job);
    if (job->error() == QKeychain::NoBackendAvailable || job->error() == QKeychain::OtherError) {
        kept().available = false;
        kept().problem = job->errorString();
        return false;
    }
    if (done)
        done(*job);
    return true;
}

} // namespace

QString CardDavPassword::read(const QString &url, const QString &user)
{
    const QString key = keyOf(url, user);
    if (kept().inMemory.contains(key) || !mayAsk())
        return kept().inMemory.value(key);
    auto *job = new QKeychain::ReadPasswordJob(Service);
    job->setKey(key);
    std::optional<QString> password;
    finish(job, [&](QKeychain::Job &done) {
        if (done.error() == QKeychain::NoError)
            password = static_cast<QKeychain::ReadPasswordJob &>(done).textData();
    });
    if (!password)
        return {};
    kept().inMemory.insert(key, *password);
    return *password;
}

void CardDavPassword::store(const QString &url, const QString &user, const QString &password)
{
    const QString key = keyOf(url, user);
    kept().inMemory.insert(key, password);
    if (!mayAsk())
        return;
    auto *job = new QKeychain::WritePasswordJob(Service);
    job->setKey(key);
    job->setTextData(password);
    finish(job);
}

void CardDavPassword::setTimeout(int milliseconds)
{
    kept().timeoutMs = milliseconds;
}

QString CardDavPassword::whereKept()
{
    if (mayAsk())
        return u"Das Kennwort wird im Schlüsselbund des Desktops aufbewahrt."_s;
    const QString why = kept().problem.isEmpty() ? u"kein Schlüsselbund des Desktops (Secret Service oder KWallet) läuft"_s
                                                  : u"der Schlüsselbund des Desktops nicht antwortet (%1)"_s.arg(kept().problem);
    return u"Das Kennwort wird nicht gespeichert, weil %1; es gilt, bis das Programm endet."_s.arg(why);
}
