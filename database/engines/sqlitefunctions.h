#pragma once

struct sqlite3;

// The SQLite side of the filters' text comparison: the collation "VLMNOCASE"
// and the functions vlm_like(text, pattern) and velmora_fold(text), with the
// matching code the in-memory evaluation uses, so both select the same
// records; and velmora_sortkey(text), the German order of texts. Registered
// on every SQLite connection; returns SQLite's result code.
int registerSqliteFilterFunctions(sqlite3 *db);
