#pragma once

// Prepares the web engine's process environment. Call it in main() before the
// QApplication is created so that the engine can share OpenGL contexts; the web
// page calls it again before its engine starts, which then only settles the
// sandbox. The engine's sandbox refuses to run as root, so it is switched off
// for root only (unless QTWEBENGINE_DISABLE_SANDBOX is already set); any other
// user keeps it.
void prepareWebEngine();

class QWebEngineProfile;

// Where the engine keeps cookies, site storage and its cache: in portable
// mode beside the program's other data, so that nothing lands in the home
// folder; otherwise in the user's data and cache folders under "Velmora"
// (the engine's default would be the window class, "TVelmoraMain"). Call it
// before the profile's first page exists.
void placeWebData(QWebEngineProfile *profile);
