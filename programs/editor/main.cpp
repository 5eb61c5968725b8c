#include "launcher/about/standalone.h"
#include "programs/editor/editormain.h"

int main(int argc, char **argv)
{
    return RunStandAlone<TEditorMain>(
        argc, argv, {QStringLiteral("TEditorMain"), QStringLiteral("de.brakkow.Editor"), QStringLiteral("Text Editor")});
}
