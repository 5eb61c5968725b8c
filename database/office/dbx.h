#pragma once

#include "database/adolib/adolib.h"
#include "database/engines/connection.h"
#include "database/jet/jettakeover.h"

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

    // Told how the take-over of a Jet office database advances; the
    // launcher shows it in a wait dialog. Returns false to stop.
    JetProgress TakeOverProgress;

    // Makes the office database ready; true when connected. A Jet file of
    // an earlier installation is found by its header, and the user is asked
    // once whether to take its data over. Raises DatabaseError when the file
    // or a table cannot be created or opened, or the take-over fails.
    bool OpenDB();
    // False after a normal close.
    bool CloseDB();

private:
    TADOLib &m_adoLib;
    JetTakeOverQuestion m_jetQuestion;
};
