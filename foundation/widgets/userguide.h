#pragma once

#include <QString>

class QMenu;

// The German user guide, an HTML page in the program folder's help/ folder.
QString UserGuideFile(const QString &programFolder);

// True when the guide is there; otherwise says in German that it is missing.
bool UserGuideAvailable(const QString &guide);

// Opens the guide with the desktop's browser; a missing guide or browser is
// said in German.
void OpenUserGuide(const QString &guide);

// Puts "Benutzerhandbuch" (F1) at the top of a stand-alone program's help
// menu, opening the program folder's guide with the desktop's browser.
void AddUserGuideEntry(QMenu *help);
