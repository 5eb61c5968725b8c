// libFuzzer entry for vCards read into address records: any bytes give
// records of an in-memory table of the Address fields, or cards refused
// with a message, without a crash or a sanitizer report.
#include "database/address/vcardexchange.h"
#include "database/dataset/memtable.h"
#include "database/dbmod/dbstate.h"
#include "database/schemas.h"
#include "database/schematext.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("fuzz.vcf"));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        abort();
    file.close();

    MemTable table;
    for (const QString &line : SchemaText::section(AddressSchema(), QStringLiteral("Address"))) {
        SchemaText::FieldLine field;
        if (!SchemaText::parseFieldLine(line, field))
            continue;
        table.addFieldDef(field.name, fieldTypeFromDeclaration(field.type), field.size.toInt());
    }
    table.createDataSet();
    DBErrorList().clear();
    const VCardImportCount count = VCardImport(table, fileName);
    if (count.added != table.recordCount() || table.state() != DataSet::State::Browse)
        abort();
    for (const QString &error : DBErrorList()) {
        if (error.isEmpty())
            abort();
    }
    return 0;
}
