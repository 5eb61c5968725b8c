#pragma once

#include "database/dataset/fieldtype.h"
#include "database/dataset/rowindex.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

class Cursor;
class Engine;
class RecordFilter;

// The rows of one table for the current filter and sort, held as the ordered
// list of their keys (SQLite's rowid, or the single-column primary key of a
// server table). Values are fetched by page on demand into a small cache, so
// a table of millions of records costs only its key list.
class KeysetCursor
{
public:
    static constexpr int PageSize = 64;
    static constexpr int CachedPages = 32;

    KeysetCursor(Engine &engine, const QString &table, const QString &keyColumn,
                 const QStringList &columns, const QVector<FieldType> &types);

    // Reads the keys of the rows matching where (empty for all) in orderBy
    // order; the key column always breaks ties. A filter without SQL
    // condition is evaluated on the values of its fields instead.
    void load(const QString &where, const QVariantList &parameters, const QString &orderBy,
              const RecordFilter *memoryFilter = nullptr);

    int size() const { return static_cast<int>(m_integral ? m_intKeys.size() : m_keys.size()); }
    QVariant key(int row) const { return m_integral ? QVariant(m_intKeys.at(row)) : m_keys.at(row); }
    // Constant time once the key list is indexed (see RowIndex).
    int rowOfKey(const QVariant &key) const;
    bool isKey(int row, const QVariant &key) const;
    // Whether the key in the first column of cursor's row is that of row, read
    // without a QVariant where it is a whole number.
    bool isKeyOf(int row, const Cursor &cursor) const;
    // The rows of the last load() again in its order, with the key first and
    // then the columns (indexes): one statement to read them all. Rows the
    // key list leaves out (a filter evaluated here, or rows written since)
    // come along too, so a reader compares their keys with isKey().
    std::unique_ptr<Cursor> scan(const QVector<int> &columns) const;
    FieldType columnType(int column) const { return m_types.at(column); }
    // Field values of a row, converted to the field types; empty when the
    // row is gone from the table.
    QVector<QVariant> values(int row);
    // The same row's values as the engine gave them, unconverted: what a
    // compare-and-set write checks the row against.
    QVector<QVariant> storedValues(int row);
    // Asks the table now whether it holds the row with key.
    bool holds(const QVariant &key) const;
    // The values of the row with key, read now; empty when it is gone.
    QVector<QVariant> fetchByKey(const QVariant &key);

    // Keep the key list in step with writes done through the dataset.
    void insertKey(int before, const QVariant &key);
    void removeKey(int row);
    void setKey(int row, const QVariant &key);
    void invalidate();

    // Whether the rows still stand in the order of load(), as ordered by
    // orderTerms(): true until a key is inserted or changed, or until
    // disorder() says that a write changed a value the order depends on.
    bool inLoadOrder() const { return m_inLoadOrder; }
    void disorder() { m_inLoadOrder = false; }
    QString orderTerms() const;

    QString selectList() const;
    QString keyName() const;

private:
    struct CachedRow
    {
        QVector<QVariant> values;
        QVector<QVariant> stored;
    };

    const CachedRow &cachedRow(int row);
    QString selectSql(const QString &columns, bool ordered) const;
    void fetchPage(int page);
    void loadMatching(Cursor &cursor, const RecordFilter &memoryFilter);
    void clearKeys();
    void appendKey(const QVariant &key);
    void keysChanged();
    QVector<QVariant> convertRow(const Cursor &cursor, int firstColumn) const;

    Engine &m_engine;
    QString m_table;
    QString m_keyColumn;
    QStringList m_columns;
    QVector<FieldType> m_types;
    QString m_where;   // of the last load, with its parameters and order
    QVariantList m_parameters;
    QString m_orderBy;
    bool m_inLoadOrder = true;
    // Integer keys (always so on SQLite) take 8 bytes each; others are held as variants.
    bool m_integral = true;
    QVector<qint64> m_intKeys;
    QVector<QVariant> m_keys;
    RowIndex m_intRows;
    mutable QHash<QString, int> m_keyRows;   // for variant keys; empty until needed
    // A row the database no longer has is held with empty vectors.
    QHash<int, QVector<CachedRow>> m_pages;
    QList<int> m_pageAge;   // least recently fetched first
};
