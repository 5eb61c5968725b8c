#pragma once

class QWidget;

// Saves or restores a top-level widget's position (and with withSize its
// size) under its object name in the default ini file: keys "<name>.top",
// ".left", ".Height", ".Width". A widget docked into another does nothing.
// Restoring applies top from -9 to screen height - 101 and left from -9 to
// screen width - 101, sizes above 10; a stored text that is not a number
// raises VelmoraError.
void FormPlacement(QWidget *form, bool save, bool withSize);
