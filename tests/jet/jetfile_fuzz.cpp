// libFuzzer entry for Jet database files as the suite reads them: any bytes
// open and read, or are refused with a message, without a crash, a hang or
// a sanitizer report here. libmdb runs in the reader program, where a
// damaged file may crash or hang it; the record splitting runs here too,
// on the same bytes taken as a data page.
#include "fuzzinputfile.h"

#include "database/engines/databaseerror.h"
#include "database/jet/jetfile.h"
#include "database/jet/jetrow.h"

#include <cstdlib>

namespace {

// Columns made from the first bytes, their record from the rest.
void crackAsPage(const uint8_t *data, size_t size)
{
    if (size < 8)
        return;
    QList<JetRowColumn> columns;
    const int count = data[0] % 12;
    for (int i = 0; i < count; ++i) {
        const uint8_t b = data[1 + i % 7];
        columns.append({(b & 1) != 0, (b >> 1) % 16, (b >> 3) % 8, (b * (i + 1)) % 64, b % 9});
    }
    const QByteArrayView page(reinterpret_cast<const char *>(data), qsizetype(size));
    const int start = data[1] % int(size);
    QList<JetRowField> fields;
    if (!CrackJetRow(page, start, int(size) - start - data[2] % 4, (data[3] & 1) != 0, columns, fields))
        return;
    for (const JetRowField &field : fields) {
        if (!field.isNull && (field.start < 0 || field.size < 0 || field.start + field.size > page.size()))
            abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    StartFuzzApplication(argc, argv);
    qputenv("VELMORA_PROGRAM_DIR", QByteArrayLiteral(VELMORA_PROGRAM_DIR));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    crackAsPage(data, size);
    const QString fileName = FuzzInputFile(data, size, QStringLiteral("fuzz.mdb"));
    try {
        JetFile jet(fileName);
        for (const QString &name : jet.tableNames()) {
            const std::unique_ptr<JetTable> table = jet.table(name);
            for (int row = 0; row < 1000 && table->next(); ++row) {
            }
        }
    } catch (const DatabaseError &error) {
        if (error.message().isEmpty())
            abort();
    }
    return 0;
}
