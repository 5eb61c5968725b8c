#include "database/dbmod/dbstate.h"

#include "database/dataset/dataset.h"

QString &LastDBError()
{
    static QString text;
    return text;
}

bool &DBErrorFlag()
{
    static bool flag = false;
    return flag;
}

QStringList &DBErrorList()
{
    static QStringList list;
    return list;
}

void NoteDBError(const QString &message)
{
    LastDBError() = message;
    DBErrorFlag() = true;
    DBErrorList().append(message);
}

bool DBCanWrite(const DataSet *dataSet)
{
    if (!dataSet || !dataSet->isActive())
        return false;
    try {
        dataSet->requireModifiable();
        return true;
    } catch (const DatabaseError &error) {
        NoteDBError(error.message());
        return false;
    }
}

QString &NewRecMode()
{
    static QString mode = QStringLiteral("app");
    return mode;
}

QString &AfterPostCmd()
{
    static QString word = QStringLiteral("refreshx");
    return word;
}
