#pragma once

#include "database/adolib.h"
#include "database/engines/connection.h"

#include <QStringList>

// The office database "office.mdb": its connection and schema text. It is
// opened on demand and created with its tables when missing; statements go
// through the TADOLib instance given.
class Tdbx
{
public:
    // Reads the setting "OfficePath" (default, and for an empty value: the
    // documents folder).
    explicit Tdbx(TADOLib &adoLib);
    Tdbx(const Tdbx &) = delete;
    Tdbx &operator=(const Tdbx &) = delete;

    // The office schema text.
    QStringList DBCom;
    Connection ADOCon;
    // Folder of the office database, ending in "/".
    QString OfficePath;
    // OfficePath + "office.mdb".
    QString OfficeDatei;

    // Makes the office database ready; true when connected. Raises
    // DatabaseError when the file or a table cannot be created or opened.
    bool OpenDB();
    // False after a normal close.
    bool CloseDB();

private:
    TADOLib &m_adoLib;
};
