#pragma once

#include "foundation/ipc/windowspec.h"

#include <QList>
#include <QString>
#include <qwindowdefs.h>

// A program's top-level window as the user sees it: mapped or minimised,
// able to show output, and, under a window manager, the client inside the
// manager's frame.
struct TopLevelWindow
{
    WId id = 0;
    QString className;
    QString title;
    quint32 processId = 0;
};

// The viewable or minimised top-level windows of other processes, in stacking order from
// bottom to top. The own process's windows are left out, so a program never
// finds (and docks) itself.
QList<TopLevelWindow> topLevelWindows();

// The topmost window that matches, 0 when none does.
WId findTopLevelWindow(const WindowSpec &spec);

// Searches, then up to `polls` times waits `intervalMs` and searches again.
// The wait runs the event loop (without user input, so a second click cannot
// start the same program while the first waits), so windows keep painting.
WId waitForTopLevelWindow(const WindowSpec &spec, int polls = 5, int intervalMs = 100);

// Runs the event loop, without user input, for the given time.
void waitProcessingEvents(int milliseconds);
