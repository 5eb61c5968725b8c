#pragma once

#include <functional>
#include <memory>

class TVelmoraMain;

// The launcher's program block up to the message loop, for an application
// object that exists already: identity texts, StartUp, the splash, the main
// window (whose creation loads the bar) and the launcher's own forms. The
// main window is returned hidden.
std::unique_ptr<TVelmoraMain> StartVelmora();

// Runs makeFirstWindow, which must create the process's first native window,
// with widgets composing through OpenGL. The web engine's view needs that of
// its top-level window: a window made without it is destroyed and made again
// when the web page first shows, and with it every foreign program window
// docked inside. Qt reads the switch once, at the first window, so the
// programs the launcher starts do not inherit it.
void ComposeWidgetsThroughOpenGL(const std::function<void()> &makeFirstWindow);

// The whole program: application object, StartVelmora, message loop.
int RunVelmora(int argc, char **argv);
