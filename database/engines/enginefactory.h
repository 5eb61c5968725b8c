#pragma once

#include "database/engines/engine.h"

#include <memory>

// The engine a connection string names, not yet open:
// - a text without "=" is the name of a SQLite file;
// - "Driver=Microsoft Access Driver (*.mdb);DBQ=<file>;", a Jet or ACE
//   provider with "Data Source=<file>", or "Driver=SQLite;Database=<file>"
//   open the SQLite file named;
// - "Driver=MySQL" or "MariaDB", "Firebird" or "InterBase", "PostgreSQL"
//   name a server (keys Server, Port, Database, Uid, Pwd, Socket, Options);
// - any other Driver, or a DSN, goes to ODBC as written.
// defaultDatabase, when not empty, replaces the string's database; user and
// password, when not empty, replace Uid and Pwd.
std::unique_ptr<Engine> createEngine(const QString &connectionString, const QString &defaultDatabase = {},
                                     const QString &user = {}, const QString &password = {});

// The SQLite file a connection string names; empty for a server.
QString sqliteFileName(const QString &connectionString);
