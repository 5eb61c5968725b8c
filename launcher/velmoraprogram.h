#pragma once

#include <memory>

class TVelmoraMain;

// The launcher's program block up to the message loop, for an application
// object that exists already: identity texts, StartUp, the splash, the main
// window (whose creation loads the bar) and the launcher's own forms. The
// main window is returned hidden.
std::unique_ptr<TVelmoraMain> StartVelmora();

// The whole program: application object, StartVelmora, message loop.
int RunVelmora(int argc, char **argv);
