#pragma once

class TADOLib;
class Tdbx;

// The process-wide office database and the TADOLib instance it and the
// article list share. Both come into being on first use, after StartUp,
// because Tdbx reads its folder from the settings.
TADOLib &ADOLib();
Tdbx &Dbx();
// Whether Dbx() was created, so closing never creates it.
bool HasDbx();
