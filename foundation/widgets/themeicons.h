#pragma once

// Tool buttons and menu entries take their icons from the desktop's icon
// theme by freedesktop names ("document-open", "edit-copy"), so the programs
// look native under GNOME, KDE and Xfce. The bundled theme "velmora" fills in
// where the desktop has no theme or lacks an icon; it also holds the
// programs' own icons under their desktop ids.
void InstallIconTheme();
