#include "database/address/addrid.h"

#include "foundation/texts.h"

namespace {

QString withoutMarks(QString word)
{
    for (const QString &mark : {QStringLiteral(" "), QStringLiteral("."), QStringLiteral("\""), QStringLiteral("'")})
        word = ReplaceAll(word, mark, QString());
    return word;
}

} // namespace

QString AddrIdStem(const QString &company, const QString &name, const QString &firstname)
{
    QString first;
    QString second;
    if (!company.isEmpty()) {
        QString rest = company;
        first = CutItem(rest, QStringLiteral(" ")).trimmed();
        rest = rest.trimmed();
        second = CutItem(rest, QStringLiteral(" ")).trimmed();
    } else {
        first = name.trimmed();
        second = firstname.trimmed();
    }
    first = withoutMarks(first);
    second = withoutMarks(second);
    const QString stem = second.isEmpty() ? first : first.left(7) + second;
    // "%-8.8s": cut to 8, padded to 8, and the padding shows as zeros.
    return stem.left(8).leftJustified(8, u' ').replace(u' ', u'0');
}

QString AddrIdAfter(const QString &stem, const QString &maxAddrId)
{
    const int counter = StrToIntLoose(maxAddrId.mid(8)) + 1;
    return stem + QString::number(counter).rightJustified(4, u'0');
}
