// libFuzzer entry for schema texts: any text gives the CREATE statements of
// its sections in every dialect without a crash or a sanitizer report.
#include "database/adolib/adolib.h"
#include "database/schema/schematext.h"

#include <QCoreApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(u'\n');
    for (const QString &line : text) {
        SchemaText::FieldLine field;
        (void)SchemaText::parseFieldLine(line, field);
        (void)SchemaText::parseIndexLine(line);
    }
    for (const QString &dialect : {QStringLiteral("Acc"), QStringLiteral("SQL"), QStringLiteral("FBD"),
                                   QStringLiteral("MySQL")}) {
        TADOLib lib;
        lib.DBCom = text;
        lib.CreaEngMap(dialect);
        for (const QString &line : text) {
            if (line.startsWith(u'[') && line.endsWith(u']'))
                (void)lib.getCreateStatements(line.mid(1, line.size() - 2));
        }
        (void)lib.getSql(text.value(0));
    }
    return 0;
}
