#pragma once

// The start of the stand-alone editor after the application object exists:
// consult "Velmora_Doc" / "Velmora_Dat" at the next folder derivation, set the
// title "Text Editor" (which also names the program's subfolder), StartUp.
void EditorStartUp();
