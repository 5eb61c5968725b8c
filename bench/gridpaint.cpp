#include "gridpaint.h"

#include "database_ui/grid/tdbgrid.h"

#include <QHeaderView>

void paintGrid(TDBGrid &grid)
{
    grid.viewport()->repaint();
    grid.verticalHeader()->viewport()->repaint();
}
