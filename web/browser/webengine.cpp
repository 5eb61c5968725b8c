#include "web/browser/webengine.h"

#include "foundation/folders.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QWebEngineProfile>

#include <unistd.h>

void prepareWebEngine()
{
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void placeWebData(QWebEngineProfile *profile)
{
    QString storage;
    QString cache;
    if (PortableMode() > 0) {
        storage = DataFolder() + QStringLiteral("WebEngine/Speicher");
        cache = DataFolder() + QStringLiteral("WebEngine/Cache");
    } else {
        const QString name = QStringLiteral("/Velmora/WebEngine");
        storage = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + name;
        cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + name;
    }
    profile->setPersistentStoragePath(storage);
    profile->setCachePath(cache);
}
