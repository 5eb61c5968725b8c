// Rewrites an ini file over and over with large values until it is killed;
// the settings test kills it in the middle of a write.
#include "foundation/inifile.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString values[] = {QString(4 << 20, u'x'), QString(4 << 20, u'y')};
    std::fputs("writing\n", stdout);
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        IniFile ini;
        ini.setValue(QStringLiteral("s"), QStringLiteral("payload"), values[i % 2]);
        ini.setValue(QStringLiteral("s"), QStringLiteral("end"), QStringLiteral("1"));
        ini.save(file);
    }
}
