#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Receives what the desktop would open for https, mailto and file URLs while
// it exists.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher()
    {
        for (const char *scheme : kSchemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        for (const char *scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    QStringList urls;

public slots:
    void open(const QUrl &url) { urls.append(url.toString()); }

private:
    static constexpr const char *kSchemes[] = {"https", "mailto", "file"};
};
