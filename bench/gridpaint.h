#pragma once

class TDBGrid;

// Paints what the grid shows now, as the next frame would.
void paintGrid(TDBGrid &grid);
