#include "database/office/dbx.h"

#include "database/engines/jetheader.h"
#include "database/schema/schemas.h"
#include "foundation/folders.h"
#include "foundation/settings.h"

#include <QDir>
#include <QFileInfo>

Tdbx::Tdbx(TADOLib &adoLib)
    : DBCom(OfficeSchema()), m_adoLib(adoLib)
{
    OfficePath = QDir::fromNativeSeparators(ReadIniValue(QString(), QStringLiteral("OfficePath"), DocFolder()));
    // An empty value names no folder: the file would land wherever the
    // program happens to run.
    if (OfficePath.isEmpty())
        OfficePath = DocFolder();
    // A configured folder without its closing separator would put the file
    // beside the folder instead of into it.
    if (!OfficePath.isEmpty() && !OfficePath.endsWith(u'/'))
        OfficePath += u'/';
    OfficeDatei = OfficePath + QStringLiteral("office.mdb");
}

bool Tdbx::OpenDB()
{
    if (ADOCon.connected())
        return true;
    // A server named in the settings takes the place of the local file.
    const QString server = ReadIniValue(QString(), QStringLiteral("OfficeConnection"), QString()).trimmed();
    if (server.isEmpty()) {
        if (!EnsureFolder(OfficePath, 1))
            return false;
        if (!QFileInfo::exists(OfficeDatei))
            CreateJetDatabase(OfficeDatei, QString());
        m_jetQuestion.offer(OfficeDatei, DBCom, TakeOverProgress);
    }
    m_adoLib.DBCom = DBCom;
    m_adoLib.ADOOpen(&ADOCon, server.isEmpty() ? OfficeDatei : server, QString(), QString(), QString());
    m_adoLib.CreateAllTables(QStringLiteral("Company,Ini,Article"));
    return ADOCon.connected();
}

bool Tdbx::CloseDB()
{
    ADOCon.close();
    return ADOCon.connected();
}
