// Rewrites an ini file over and over with large values until it is killed;
// the settings test kills it in the middle of a write. With "full", the file
// size limit stands in for a full disk and the writer reports the failure.
// With "document", it saves a large text document the way the text editor
// does, in turn as Windows-1252 and as UTF-8.
#include "foundation/error.h"
#include "foundation/inifile.h"
#include "foundation/textfile.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString values[] = {QString(4 << 20, u'x'), QString(4 << 20, u'y')};
    const bool full = argc > 2 && std::strcmp(argv[2], "full") == 0;
    const bool document = argc > 2 && std::strcmp(argv[2], "document") == 0;
    if (full) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::fputs("writing\n", stdout);
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        try {
            if (document) {
                TextFormat format;
                format.encoding = i % 2 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
                WriteTextFile(file, values[i % 2] + QStringLiteral("\r\nEnde \u00e4\r\n"), format);
                continue;
            }
            IniFile ini;
            ini.setValue(QStringLiteral("s"), QStringLiteral("payload"), values[i % 2]);
            ini.setValue(QStringLiteral("s"), QStringLiteral("end"), QStringLiteral("1"));
            ini.save(file);
        } catch (const VelmoraError &error) {
            std::fputs(error.what(), stderr);
            return 1;
        }
        if (full)
            return 0;
    }
}
