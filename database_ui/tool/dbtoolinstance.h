#pragma once

class QWidget;
class TdbTool;

// The one tool dialog of a run, which every database screen calls. The
// launcher makes it at start-up with its main window as the owner and frees
// it at the end; used before that, it is made on the spot without an owner.
void CreateDbTool(QWidget *owner);
void DestroyDbTool();
TdbTool *DbTool();
