#pragma once

#include <QString>
#include <QtGlobal>

// What the launcher sends the web program, which shows the web page in a
// window of its own that the launcher docks: copy-data texts whose value
// says what the text is. The launcher's settings hold the addresses: it
// sends its homepage and its link list along.
namespace WebCommand {

constexpr qint32 Go = 1;         // the address to go to
constexpr qint32 LinkList = 2;   // the link bar's lines, one a line, in place of its own
constexpr qint32 Home = 3;       // the launcher's homepage, to go to as the go-home request does

// The web program's window: the class part of its WM_CLASS and its title,
// which carries the launcher's process id, so that each launcher docks the
// web program it started.
QString windowClass();
QString windowTitle(qint64 launcherProcess);

} // namespace WebCommand
