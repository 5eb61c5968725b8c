#pragma once

#include <QString>
#include <qwindowdefs.h>

class QWidget;

// Finds the top-level window that `specification` names ("@Class:Title",
// "@Class" or a title). When none shows and a program is given, starts it:
// "@" and a document, folder or address go to the desktop's default handler
// (every "@" removed), anything else is a command line run without a shell;
// then waits about half a second for the window, keeping the event loop
// running. With a panel the window is docked into it (WindowDock::of);
// without one it is asked to close. 0 when starting failed or no window
// appeared.
WId FindOrStartWindow(const QString &specification, QWidget *panel, const QString &program);

// Starts a program as FindOrStartWindow does; false when it could not start.
// The document, folder or URL an "@" program names for the desktop to open;
// empty for a command line.
QString ShellTarget(const QString &program);
bool StartProgram(const QString &program);
