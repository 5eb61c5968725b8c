#pragma once

#include <qwindowdefs.h>

// How a window's responsiveness was decided.
enum class ProbeMethod {
    NoWindow,     // no window, or it no longer exists
    OwnProcess,   // a window of this process: the caller itself is running
    Ping,         // _NET_WM_PING answered or not within the limit
    ProcessState, // no ping support: the owning process's state (stopped or ended)
    Unknown       // neither ping nor a process id: taken as responsive
};

struct ProbeResult
{
    bool responsive = false;
    ProbeMethod method = ProbeMethod::NoWindow;
};

// Pings windows that support it and waits at most timeoutMs for the answer.
ProbeResult probeWindow(WId window, int timeoutMs = 50);

// Whether the window exists and its program answers within 50 ms.
bool IsWindowResponsive(WId window);
