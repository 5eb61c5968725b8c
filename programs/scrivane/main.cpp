#include "launcher/about/standalone.h"
#include "programs/scrivane/rtfmain.h"

int main(int argc, char **argv)
{
    return RunStandAlone<TRtfMain>(
        argc, argv, {QStringLiteral("TRtfMain"), QStringLiteral("de.brakkow.Scrivane"), QStringLiteral("RTF Editor")});
}
