// libFuzzer entry for Jet database files, read in process as the reader
// program reads them: any bytes open and read, or are refused with a
// message, without a crash, a hang or a sanitizer report.
#include "fuzzinputfile.h"

#include "database/engines/databaseerror.h"
#include "database/jet/jetreader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    StartFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString fileName = FuzzInputFile(data, size, QStringLiteral("fuzz.mdb"));
    try {
        JetReader jet(fileName);
        for (const QString &name : jet.tableNames()) {
            const std::unique_ptr<JetReaderTable> table = jet.table(name);
            for (int row = 0; table && row < 1000 && table->next(); ++row) {
            }
        }
    } catch (const DatabaseError &error) {
        if (error.message().isEmpty())
            abort();
    }
    return 0;
}
