#pragma once

#include "programs/velmora-db/dbcommandline.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// velmora-db run in process: its exit code and what it wrote.
struct ToolRun
{
    int exitCode;
    QString out;
    QString err;
};

inline ToolRun run(const QStringList &arguments)
{
    ToolRun result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.exitCode = RunDbCommandLine(arguments, out, err);
    out.flush();
    err.flush();
    return result;
}
