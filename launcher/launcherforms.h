#pragma once

class TAboutBox;
class TPathForm;
class TResForm;
class QWidget;

// The launcher's own single-instance forms, reached through these
// references. CreateLauncherForms makes them in start-up order, and the
// database screens' tool dialog (DbTool) with them; a reference used before
// that builds its form on the spot.
void CreateLauncherForms(QWidget *owner);
void DestroyLauncherForms();
TPathForm *PathForm();
TResForm *ResForm();
TAboutBox *AboutBox();
