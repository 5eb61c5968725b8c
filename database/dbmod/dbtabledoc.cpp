#include "database/dbmod/dbtabledoc.h"

#include "database/dataset/dataset.h"

namespace {

QString pad(const QString &text, int width)
{
    return text.leftJustified(width, u' ');
}

// The type name reduced to the word a CREATE TABLE statement uses; later
// matches override earlier ones, so "DateTime" ends as "datetime".
QString typeWord(const QString &typeName)
{
    static const struct { const char *part; const char *word; } rules[] = {
        {"int", "integer"}, {"auto", "autoinc"}, {"float", "float"},   {"curr", "currency"},
        {"bcd", "currency"}, {"bool", "boolean"}, {"time", "time"},     {"date", "date"},
        {"datetime", "datetime"}, {"memo", "memo"}, {"blob", "blob"}, {"string", "varchar"},
    };
    const QString lower = typeName.toLower();
    QString word = lower;
    for (const auto &rule : rules) {
        if (lower.contains(QLatin1String(rule.part)))
            word = QLatin1String(rule.word);
    }
    return word;
}

struct FieldDoc
{
    QString number;
    QString name;
    QString typeName;
    QString typeWord;
    QString size;  // empty when not written
    bool required = false;
};

FieldDoc describe(const Field &field)
{
    FieldDoc doc;
    doc.number = QString::number(field.index() + 1);
    doc.name = field.name();
    doc.typeName = field.typeName();
    doc.typeWord = typeWord(doc.typeName);
    const int size = field.type() == FieldType::Float ? field.precision() : field.size();
    if (size > 0)
        doc.size = QString::number(size);
    doc.required = field.isRequired();
    return doc;
}

} // namespace

int DBTableDoc(const DataSet &dataSet, QStringList &lines, const QString &docMode)
{
    const bool known = docMode.isEmpty() || docMode == u"doc" || docMode == u"list"
                       || docMode == u"nam" || docMode == u"crea";
    if (!known)
        return 0;
    if (docMode == u"doc") {
        lines << QStringLiteral("Tabelle") << QString()
              << pad(QStringLiteral("Nr"), 6) + pad(QStringLiteral("Name"), 20)
                     + pad(QStringLiteral("Typ"), 20) + pad(QStringLiteral("Size"), 20)
                     + QStringLiteral("Null")
              << QString(70, u'-');
    }
    const int count = dataSet.fieldCount();
    for (int i = 0; i < count; ++i) {
        const FieldDoc doc = describe(*dataSet.field(i));
        const QString nullOption = doc.required ? QStringLiteral("not null") : QString();
        if (docMode == u"doc") {
            const QString sizeColumn = doc.size.isEmpty() ? doc.typeWord.left(1) : doc.size;
            lines << pad(doc.number, 6) + pad(doc.name, 20) + pad(doc.typeName, 20)
                         + pad(sizeColumn, 20)
                         + (doc.required ? QStringLiteral("no") : QStringLiteral("yes"));
        } else if (docMode == u"list") {
            lines << doc.name + u',' + doc.typeWord + u',' + doc.size + u',' + nullOption;
        } else if (docMode == u"nam") {
            lines << doc.name;
        } else if (docMode == u"crea") {
            QString line = doc.name + u' ' + doc.typeWord;
            if (!doc.size.isEmpty())
                line += u'(' + doc.size + u')';
            if (doc.required)
                line += QStringLiteral(" not null");
            if (i < count - 1)
                line += u',';
            lines << line;
        } else {
            lines << doc.number + u';' + doc.name + u';' + doc.typeName + u';' + doc.size + u';'
                         + nullOption;
        }
    }
    return count;
}
