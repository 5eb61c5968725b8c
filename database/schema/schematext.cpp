#include "database/schema/schematext.h"

namespace SchemaText {

namespace {

// Cuts the item before the first "," off text; without a comma the whole
// rest is the item. Items are not trimmed.
QString cutItem(QString &text)
{
    const qsizetype comma = text.indexOf(u',');
    QString item;
    if (comma < 0) {
        item = text;
        text.clear();
    } else {
        item = text.left(comma);
        text.remove(0, comma + 1);
    }
    return item;
}

bool isPositionNumber(const QString &item)
{
    for (const QChar c : item) {
        if (!c.isDigit())
            return false;
    }
    return true;    // an empty item counts as one as well
}

} // namespace

QStringList section(const QStringList &text, const QString &name)
{
    const QString header = u'[' + name + u']';
    QStringList lines;
    qsizetype i = 0;
    while (i < text.size() && !text.at(i).startsWith(header, Qt::CaseInsensitive))
        ++i;
    for (++i; i < text.size() && !text.at(i).startsWith(u'['); ++i)
        lines.append(text.at(i));
    return lines;
}

bool parseFieldLine(const QString &line, FieldLine &field)
{
    QString rest = line;
    const qsizetype comment = rest.indexOf(QStringLiteral("//"));
    if (comment >= 0)
        rest.truncate(comment);
    rest = rest.trimmed();
    if (rest.isEmpty())
        return false;

    field = FieldLine();
    field.name = cutItem(rest);
    if (isPositionNumber(field.name))
        field.name = cutItem(rest);
    field.type = cutItem(rest);
    const qsizetype open = field.type.indexOf(u'(');
    if (open >= 0) {
        const qsizetype close = field.type.indexOf(u')', open);
        field.size = field.type.mid(open + 1, close < 0 ? -1 : close - open - 1);
        field.type.truncate(open);
    } else {
        field.size = cutItem(rest);
    }
    field.options = cutItem(rest);
    if (field.type == u"boolean")
        field.type = QStringLiteral("logical");
    return true;
}

IndexLine parseIndexLine(const QString &line)
{
    QString rest = line;
    IndexLine index;
    index.name = cutItem(rest);
    index.kind = cutItem(rest);
    while (!rest.isEmpty()) {
        const QString field = cutItem(rest).trimmed();
        if (!field.isEmpty())
            index.fields.append(field);
    }
    return index;
}

} // namespace SchemaText
