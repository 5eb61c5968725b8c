#pragma once

#include "database/dataset/memtable.h"

#include <QFile>
#include <QList>
#include <QString>

class DataSet;

// The backup file of a table, a format of this suite:
//
//   header   "Velmora backup\r\n\x1a\0" (18 bytes), version (u16), 0 (u16)
//   chunks   type (u8), payload length (u32), payload, CRC-32 of the three
//            'F' field definitions: count (u32), then per field name (text),
//                type name (text, as fieldTypeName gives it), size (i32),
//                precision (i32), required (u8)
//            'R' records: count (u32), then per record and field a tagged value
//            'Z' end: number of records (u64), number of 'R' chunks (u32)
//
// Integers are little-endian, texts a u32 byte count and UTF-8. A value is a
// tag byte and its data: null, text, int64, double (IEEE bits), boolean,
// date (Julian day), time (ms of the day), date-time (Julian day and ms),
// bytes (u32 count, raw). Values are saved as the storage keeps them, not
// as their field's type reads them: null and an empty text differ, blobs
// and memos come back byte for byte, and a value that does not fit its
// column (10000000000 in an int column, a text in a date column) comes back
// as it was. The 'F' chunk comes first and 'Z' last, so a file cut short or
// changed anywhere fails its check.

// Writes the records of dataSet from first to last under the definitions
// defs (one per field of the dataset). Raises VelmoraError for the file,
// DatabaseError for the dataset; the file appears only when complete.
void WriteBackupFile(DataSet *dataSet, const QList<MemTable::FieldDef> &defs, const QString &fileName);

// Reads a backup file. The constructor checks the whole file and raises
// DatabaseError when it is not a complete, undamaged backup, so nothing is
// read from a damaged file.
class BackupFileReader
{
public:
    static constexpr int Version = 1;

    explicit BackupFileReader(const QString &fileName);

    QList<MemTable::FieldDef> fieldDefs() const { return m_defs; }

    // Appends the records of the next chunk to table, which is open with
    // definitions of the same types; false when none is left. The values go
    // in as the backup holds them, even those their type cannot hold.
    bool readChunk(MemTable &table);

private:
    struct Chunk
    {
        char type;
        QByteArray payload;
    };

    bool nextChunk(Chunk &chunk);
    void readHeader();
    void checkAll();
    [[noreturn]] void damaged(const QString &reason) const;

    QString m_fileName;
    QFile m_file;
    QList<MemTable::FieldDef> m_defs;
    qint64 m_firstRecordChunk = 0;
};
