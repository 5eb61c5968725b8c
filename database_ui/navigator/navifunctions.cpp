#include "database_ui/navigator/navifunctions.h"

#include <QStringList>

namespace {

struct Code
{
    const char *code;
    bool whole;   // must equal the whole item, not its first three letters
    QStringList parts;
};

const QList<Code> &partCodes()
{
    static const QList<Code> codes = {
        {"rec", false, {QStringLiteral("lRec")}},
        {"nav", false, {QStringLiteral("btFirst"), QStringLiteral("btPrior"), QStringLiteral("btNext"), QStringLiteral("btLast")}},
        {"fil", false, {QStringLiteral("btFilter"), QStringLiteral("btFilterDel")}},
        {"sea", false, {QStringLiteral("btSearch")}},
        {"sor", false, {QStringLiteral("btSort")}},
        {"ref", false, {QStringLiteral("btRefresh")}},
        {"ins", false, {QStringLiteral("btInsert")}},
        {"upd", false, {QStringLiteral("btUpdate")}},
        {"del", false, {QStringLiteral("btDelete")}},
        {"up", true, {QStringLiteral("btUp"), QStringLiteral("btDown")}},
        {"dow", false, {QStringLiteral("btUp"), QStringLiteral("btDown")}},
        {"exi", false, {QStringLiteral("btClose")}},
        {"clo", false, {QStringLiteral("btClose")}},
        {"can", false, {QStringLiteral("btCancel")}},
        {"post", true, {QStringLiteral("btPost")}},
        {"dup", false, {QStringLiteral("mnDuplicate")}},
        {"set", false, {QStringLiteral("mnSet")}},
        {"chg", false, {QStringLiteral("mnChg")}},
        {"boo", false, {QStringLiteral("mnSetBook"), QStringLiteral("mnGoBook")}},
        {"delx", true, {QStringLiteral("mnDelAll")}},
        {"delall", true, {QStringLiteral("mnDelAll")}},
        {"tool", true, {QStringLiteral("btTool")}},
        {"exp", false, {QStringLiteral("mnExport")}},
        {"exc", false, {QStringLiteral("mnExcel")}},
        {"imp", false, {QStringLiteral("mnImport"), QStringLiteral("mnPaste")}},
        {"past", true, {QStringLiteral("mnPaste")}},
        {"pri", true, {QStringLiteral("mnPrint")}},
        {"prn", true, {QStringLiteral("mnPrint")}},
    };
    return codes;
}

// The copy entries follow the export entry.
void applyCopyRule(NaviParts &parts)
{
    parts.setShown(QStringLiteral("mnCopy"), parts.isShown(QStringLiteral("mnExport")));
    parts.setShown(QStringLiteral("mnCopyAll"), parts.isShown(QStringLiteral("mnCopy")));
}

QString shorthand(const QString &code)
{
    if (code == QLatin1String("r") || code == QLatin1String("ro"))
        return QStringLiteral("*,Rec,Nav,Sea,Fil,Ref,Tool,Exp,Exc,Book");
    if (code == QLatin1String("w") || code == QLatin1String("wr"))
        return QStringLiteral("r,Ins,Del,Can,Post,Dup,Imp");
    if (code == QLatin1String("w-"))
        return QStringLiteral("r,Ins,Del,Can,Post");
    if (code == QLatin1String("w+") || code == QLatin1String("w*"))
        return QStringLiteral("w,Delx,Set,Chg");
    return QString();
}

void applyItem(QString item, NaviParts &parts)
{
    bool on = item != item.toLower();
    if (item.startsWith(u'+')) {
        item.remove(0, 1);
        on = true;
    }
    if (item.startsWith(u'-')) {
        item.remove(0, 1);
        on = false;
    }
    const QString code = item.toLower();
    const QString three = code.left(3);
    if (code == QLatin1String("*") || code == QLatin1String("all"))
        parts.setAllShown(on);
    const QString expansion = shorthand(code);
    if (!expansion.isEmpty())
        applyFunctionString(expansion, parts);
    for (const Code &row : partCodes()) {
        if ((row.whole ? code : three) != QLatin1String(row.code))
            continue;
        for (const QString &name : row.parts)
            parts.setShown(name, on);
        if (!on && row.parts.contains(QStringLiteral("btDelete")))
            parts.setShown(QStringLiteral("mnDelAll"), false);
        if (row.parts.contains(QStringLiteral("mnExport")))
            applyCopyRule(parts);
    }
    if (three == QLatin1String("cop"))
        applyCopyRule(parts);
}

} // namespace

void applyFunctionString(const QString &functions, NaviParts &parts)
{
    for (const QString &item : functions.split(u','))
        applyItem(item.trimmed(), parts);
}
