#pragma once

#include <QStringList>

class QTextStream;

// The command line of velmora-db: creates databases from the built-in
// schemas, prints the statements of a schema in a dialect and runs single
// statements. Messages are German; returns the process exit code (0 done,
// 1 failed, 2 wrong call).
int RunDbCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err);
