// libFuzzer entry for vCards read into address records: any bytes give
// records of an in-memory table of the Address fields, or cards refused
// with a message, without a crash or a sanitizer report.
#include "fuzzinputfile.h"

#include "database/address/vcardexchange.h"
#include "database/dataset/memtable.h"
#include "database/dbmod/dbstate.h"
#include "database/schema/schemas.h"
#include "database/schema/schematext.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    StartFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString fileName = FuzzInputFile(data, size, QStringLiteral("fuzz.vcf"));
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
