#include "programs/scrivane/scrivaneprogram.h"

#include "foundation/folders.h"

void ScrivaneStartUp()
{
    SetUseEnvFolders(0);
    SetApplicationTitle(QStringLiteral("RTF Editor"));
    StartUp(VersionText::NumericVersion);
}
