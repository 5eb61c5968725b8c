// The Jet reader: reads a Jet file with libmdb for a program of the suite,
// which runs it as a child so that a damaged file cannot take it down.
#include "database/jet/jetreader.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QFile out;
    // Unbuffered: the parent's stall clock should measure libmdb, not a buffer.
    if (!out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 2;
    const int code = RunJetReader(arguments, out);
    out.close();
    return code;
}
