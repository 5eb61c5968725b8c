// libFuzzer entry for import files: any bytes import into a table of every
// field type without a crash, and every record counted as posted is there.
#include "database/dataset/memtable.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/import.h"
#include "fuzz_support.h"
#include "scriptedinteraction.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    static ScriptedInteraction quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString fileName = fuzzFile("import.txt", QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    MemTable table;
    table.addFieldDef(QStringLiteral("Id"), FieldType::AutoInc);
    table.addFieldDef(QStringLiteral("Name"), FieldType::String, 20, true);
    table.addFieldDef(QStringLiteral("Nr"), FieldType::Integer);
    table.addFieldDef(QStringLiteral("Klein"), FieldType::SmallInt);
    table.addFieldDef(QStringLiteral("Betrag"), FieldType::Currency);
    table.addFieldDef(QStringLiteral("Wert"), FieldType::Float);
    table.addFieldDef(QStringLiteral("Ok"), FieldType::Boolean);
    table.addFieldDef(QStringLiteral("Datum"), FieldType::Date);
    table.addFieldDef(QStringLiteral("Zeit"), FieldType::DateTime);
    table.addFieldDef(QStringLiteral("Notiz"), FieldType::Memo);
    table.addFieldDef(QStringLiteral("Bild"), FieldType::Blob);
    table.createDataSet();
    DBErrorList().clear();
    const int posted = DBImportFile(&table, fileName);
    if (posted < 0 || table.recordCount() != posted)
        abort();
    return 0;
}
