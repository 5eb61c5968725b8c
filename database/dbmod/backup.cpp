#include "database/dbmod/backup.h"

#include "database/dataset/memtable.h"
#include "database/dbmod/backupfile.h"
#include "database/dbmod/bulkwrite.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/recordcopy.h"
#include "foundation/error.h"
#include "foundation/messages.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

void backUp(DataSet *dataSet, MemTable *target, const QString &fileName)
{
    MemTable definitions;
    MemTable &table = target ? *target : definitions;
    DBCopyFieldDefs(dataSet, table);
    if (target) {
        target->createDataSet();
        DBCopyRecs(dataSet, target, QString(), 0, QString());
        if (!fileName.isEmpty())
            WriteBackupFile(target, target->fieldDefs(), fileName);
        return;
    }
    if (fileName.isEmpty())
        return;
    const ControlsDisabled quiet(*dataSet);
    const DataSet::Bookmark mark = dataSet->bookmark();
    WriteBackupFile(dataSet, table.fieldDefs(), fileName);
    if (mark.isValid())
        dataSet->gotoBookmark(mark);
}

} // namespace

bool DBBackup(DataSet *dataSet, MemTable *target, const QString &fileName, bool showDone)
{
    if (!dataSet || !dataSet->isActive())
        return false;
    QString reason;
    try {
        backUp(dataSet, target, fileName);
    } catch (const VelmoraError &error) {
        reason = error.message();
    }
    if (!reason.isEmpty()) {
        LastDBError() = reason;
        DBErrorList().append(reason);
        ShowError(TranslateText(u"dbMod.e_backup"_s, u"Fehler Backup: "_s) + fileName, LineMarks::Keep);
        return false;
    }
    if (showDone && !fileName.isEmpty())
        ShowMsg(QString(TranslateText(u"dbMod.i_backup"_s, u"Backup erstellt: "_s) + fileName), u"i"_s,
                LineMarks::Keep);
    return true;
}

int DBRestore(const QString &fileName, DataSet *dataSet)
{
    if (!QFileInfo(fileName).isFile())
        return -1;
    BackupFileReader reader(fileName);
    if (!DBCanWrite(dataSet))
        return 0;
    // The records pass through an in-memory table a chunk at a time; its
    // fields take every stored value, auto-increment ones included.
    MemTable table;
    for (MemTable::FieldDef def : reader.fieldDefs()) {
        if (def.type == FieldType::AutoInc)
            def.type = FieldType::Integer;
        def.required = false;
        def.readOnly = false;
        table.addFieldDef(def);
    }
    table.createDataSet();
    const ControlsDisabled quiet(*dataSet);
    BulkWrite bulk(dataSet);
    int posted = 0;
    while (reader.readChunk(table)) {
        const int copied = DBCopyRecs(&table, dataSet, QString(), 0, QString());
        posted += copied;
        bulk.written(copied);
        table.emptyDataSet();
    }
    bulk.finish();
    return posted;
}
