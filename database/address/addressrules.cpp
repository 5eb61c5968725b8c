#include "database/address/addressrules.h"

#include "database/adolib/adolib.h"
#include "database/address/addrid.h"
#include "database/dataset/dataset.h"
#include "database/dataset/sqlquery.h"

#include <QDateTime>

void AddressBeforePost(DataSet &dataSet, TADOLib &lib)
{
    if (dataSet.fieldByName(QStringLiteral("Company"))->value().toString().isEmpty()
        && dataSet.fieldByName(QStringLiteral("Name"))->value().toString().isEmpty())
        throw DatabaseError(QStringLiteral("Firma oder Name fehlt!"));
    Field *id = dataSet.fieldByName(QStringLiteral("Id"));
    if (id->value().toLongLong() == 0)
        id->setValue(lib.getMaxId(QStringLiteral("Address"), QStringLiteral("Id"), 1));
    Field *addrId = dataSet.fieldByName(QStringLiteral("AddrId"));
    if (addrId->value().toString().isEmpty())
        addrId->setValue(NextAddrId(dataSet, lib));
    if (dataSet.state() == DataSet::State::Insert) {
        for (const QString &name : {QStringLiteral("DateCrea"), QStringLiteral("DateMut")}) {
            Field *date = dataSet.fieldByName(name);
            if (date->isNull())
                date->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        }
    }
}

QString NextAddrId(DataSet &dataSet, TADOLib &lib)
{
    QString result;
    try {
        const auto text = [&](const char *name) { return dataSet.fieldByName(QLatin1String(name))->value().toString(); };
        const QString stem = AddrIdStem(text("Company"), text("Name"), text("Firstname"));
        result = stem;
        // The stem is a bound value: a firm name may hold quotes or backslashes.
        const QString column = lib.FieldStart + QStringLiteral("AddrId") + lib.FieldEnd;
        const QString table = lib.FieldStart + QStringLiteral("Address") + lib.FieldEnd;
        lib.QueryOpen(QStringLiteral("select max(%1) as Idx from %2 where %1>? and %1<?").arg(column, table),
                      QStringLiteral("*"),
                      QVariantList{QString(stem + QStringLiteral("0000")), QString(stem + QStringLiteral("9999"))});
        SqlQuery &answer = *lib.ADOQuery;
        const QString highest = answer.isEmpty() ? QString() : answer.field(0)->value().toString();
        answer.close();
        result = AddrIdAfter(stem, highest);
    } catch (const DatabaseError &) {
        // The record keeps what was built; the unique index still guards it.
    }
    return result;
}
