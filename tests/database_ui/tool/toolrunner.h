#pragma once

#include "database_ui/tool/dbtool.h"

#include <QTimer>

#include <functional>

// Runs act inside the tool's modal loop once the dialog is up, as a user
// would; when act leaves the dialog open, it is cancelled, so that a failed
// expectation cannot leave a test waiting.
inline void WhenShown(TdbTool &tool, std::function<void()> act)
{
    QTimer::singleShot(0, &tool, [&tool, act] {
        if (!tool.isVisible()) {
            WhenShown(tool, act);
            return;
        }
        act();
        if (tool.isVisible())
            tool.reject();
    });
}
