#include "database/dbx.h"

#include "database/engines/jetheader.h"
#include "database/jet/jettakeover.h"
#include "database/schemas.h"
#include "foundation/folders.h"
#include "foundation/messages.h"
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
    if (!EnsureFolder(OfficePath, 1))
        return false;
    if (!QFileInfo::exists(OfficeDatei))
        CreateJetDatabase(OfficeDatei, QString());
    // Asked once: after a no, the open below says why the file cannot be opened.
    if (!m_jetAsked && IsJetFile(OfficeDatei)) {
        m_jetAsked = true;
        if (AskYesNo(QStringLiteral("Die Datei \"%1\" ist eine Access-Datenbank (Jet) einer früheren Installation. "
                                    "Sollen ihre Daten übernommen werden? Die Datei selbst bleibt unverändert als "
                                    "\"%2\" erhalten.")
                         .arg(OfficeDatei, JetOriginalName(OfficeDatei))))
            TakeOverJetDatabase(OfficeDatei, DBCom, TakeOverProgress);
    }
    m_adoLib.DBCom = DBCom;
    m_adoLib.ADOOpen(&ADOCon, OfficeDatei, QString(), QString(), QString());
    m_adoLib.CreateAllTables(QStringLiteral("Company,Ini,Article"));
    return ADOCon.connected();
}

bool Tdbx::CloseDB()
{
    ADOCon.close();
    return ADOCon.connected();
}
