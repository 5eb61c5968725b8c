#pragma once

#include <QString>

// Rules of the file explorer page, apart from any widget.

// The full path shown for an item of a folder: folder, "/" and the item's
// name; the first doubled slash becomes one, so an item of "/" reads "/name".
QString itemPath(const QString &folder, const QString &displayName);

// The left panel's width after its toggle: a panel wider than the strip plus
// 5 pixels collapses to the strip, any other becomes 200 pixels wide.
int toggledPanelWidth(int stripWidth, int panelWidth);

// Creates the folder name inside parent, with every missing folder between;
// "\" in name separates folders like "/". Refuses names that leave parent
// ("." or ".." parts). True when the folder exists afterwards.
bool createNestedFolder(const QString &parent, const QString &name);
