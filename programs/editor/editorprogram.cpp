#include "programs/editor/editorprogram.h"

#include "foundation/folders.h"

void EditorStartUp()
{
    SetUseEnvFolders(0);
    SetApplicationTitle(QStringLiteral("Text Editor"));
    StartUp(VersionText::NumericVersion);
}
