#pragma once

#include <QPoint>
#include <QSize>
#include <qwindowdefs.h>

// Requests on windows of other programs, sent on the private connection so
// that a window vanishing meanwhile never troubles Qt's own connection.

bool windowExists(WId window);
// _NET_WM_PID, 0 when unknown.
quint32 windowProcessId(WId window);
// The window's parent in the window tree, 0 when it is gone.
WId windowParent(WId window);
// Position relative to the parent and size, in device pixels.
QPoint windowPosition(WId window);
QSize windowSize(WId window);
QPoint windowRootPosition(WId window);
bool isWindowMapped(WId window);

// Asks the program to close the window (WM_DELETE_WINDOW, or the connection
// is killed when the window does not take part in that protocol) and waits
// until the window is destroyed or unmapped (a program with several windows
// may only hide the one asked) or timeoutMs passed. True when it went.
bool closeWindow(WId window, int timeoutMs = 3000);

// Tells the client where its window now is on the screen; after reparenting
// or moving its ancestors it would otherwise open menus in the wrong place.
void notifyWindowPosition(WId window);

// Gives the window the keyboard focus; nothing when it is not viewable.
void focusWindow(WId window);

// Takes a window away from the window manager (unmap plus the synthetic
// UnmapNotify to the root) and waits until the manager let go of it.
void withdrawWindow(WId window, int timeoutMs = 1000);
// Whether a window manager has the window in normal or iconic state.
bool isWindowManaged(WId window);
