#include "web/navigationpage.h"

bool NavigationPage::acceptNavigationRequest(const QUrl &url, NavigationType type,
                                             bool isMainFrame)
{
    if (isMainFrame)
        Q_EMIT navigationRequested(url);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
