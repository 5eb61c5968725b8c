// libFuzzer entry for backup files: any bytes are refused with a message or
// read completely, and what was read writes back as a backup that reads the
// same.
#include "database/dataset/memtable.h"
#include "database/dbmod/backupfile.h"
#include "database/engines/databaseerror.h"
#include "foundation/error.h"
#include "fuzz_support.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

// The definitions opened as a table, or false when the table refuses them.
bool openTable(MemTable &table, const QList<MemTable::FieldDef> &defs)
{
    for (MemTable::FieldDef def : defs) {
        def.required = false;
        def.readOnly = false;
        table.addFieldDef(def);
    }
    try {
        table.createDataSet();
    } catch (const DatabaseError &) {
        return false;
    }
    return true;
}

QList<QVector<QVariant>> rowsOf(MemTable &table)
{
    QList<QVector<QVariant>> rows;
    for (table.first(); !table.eof(); table.next()) {
        QVector<QVariant> row;
        for (int i = 0; i < table.fieldCount(); ++i)
            row.append(table.field(i)->value());
        rows.append(row);
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString fileName = fuzzFile("in.vbk", QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    MemTable table;
    try {
        BackupFileReader reader(fileName);
        if (!openTable(table, reader.fieldDefs()))
            return 0;
        while (reader.readChunk(table)) {
        }
    } catch (const DatabaseError &error) {
        if (error.message().isEmpty())
            abort();
        return 0;
    }
    const QList<QVector<QVariant>> rows = rowsOf(table);
    const QString again = fuzzFile("again.vbk");
    try {
        WriteBackupFile(&table, table.fieldDefs(), again);
    } catch (const VelmoraError &) {
        return 0;
    }
    BackupFileReader reader(again);
    MemTable copy;
    if (!openTable(copy, reader.fieldDefs()))
        abort();
    while (reader.readChunk(copy)) {
    }
    if (rowsOf(copy) != rows)
        abort();
    return 0;
}
