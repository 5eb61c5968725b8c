#pragma once

// The start of the stand-alone RTF editor after the application object
// exists: consult "Velmora_Doc" / "Velmora_Dat" at the next folder
// derivation, set the title "RTF Editor" (which also names the program's
// subfolder), StartUp with the numeric file version.
void ScrivaneStartUp();
