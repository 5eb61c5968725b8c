#pragma once

#include "database/dataset/field.h"
#include "database/dataset/recordfilter.h"
#include "database/dataset/scannedrecord.h"
#include "database/dataset/shownrecord.h"
#include "database/engines/databaseerror.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataSet;

// Holds a dataset's signals back for the lifetime of the guard.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(DataSet &dataSet);
    ~ControlsDisabled();
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    DataSet &m_dataSet;
};

// A cursor over the records of a table, query or in-memory table.
//
// Cursor rules: after open BOF is set; First sets BOF; Next on the last record
// sets EOF and stays there; Prior on the first sets BOF; Last sets EOF. An
// empty dataset has both flags set and RecNo 0. Moving while editing posts a
// modified record first and cancels an unmodified one.
//
// The storage behind it (rows, keys, writing) is supplied by the subclass
// through the protected row interface; rows are numbered from 0 in the
// current filter and sort order.
class DataSet : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    // The kinds a caller may ask for in place of a class name.
    enum class Kind { Sql, Memory };

    using Bookmark = QVariant;
    using BeforePostHook = std::function<void(DataSet &)>;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    virtual Kind kind() const = 0;

    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    void setActive(bool active) { active ? open() : close(); }

    // Fields
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    // Inline: imports ask for every field of every record.
    Field *field(int index) const
    {
        return index >= 0 && index < fieldCount() ? m_fields[static_cast<size_t>(index)].get() : nullptr;
    }
    Field *findField(const QString &name) const;   // without regard to case; null when missing
    Field *fieldByName(const QString &name) const; // raises DatabaseError when missing
    QStringList fieldNames() const;

    // Cursor
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const;
    int recNo() const;
    void setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);

    // The values of record recNo (from 1) in the current order, for views
    // that show many records at once; the cursor stays. While the current
    // record is edited its edit buffer is given. Empty when out of range or
    // when the record is gone.
    QVector<QVariant> recordValues(int recNo);

    using ScanVisitor = std::function<bool(const ScannedRecord &)>;
    // Hands every record from the first in the current order to visit, with
    // the values of fields (indexes) only: much faster than moving through
    // them for exports of millions of records. visit returns false to stop.
    // A modified record is posted first; afterwards the cursor stands where
    // moving through the records would have left it (on the last one visited,
    // EOF when that was the last). Returns the number of records visited.
    int scan(const QVector<int> &fields, const ScanVisitor &visit);

    // Whether the current record was removed from the storage behind the
    // dataset's back (another program deleted it) when it was last read: its
    // fields then read as null, and editing it is refused. A refresh drops it.
    bool isRecordGone() const { return m_gone; }

    Bookmark bookmark() const;
    // False also for a record the storage no longer holds.
    bool bookmarkValid(const Bookmark &bookmark) const;
    // False, and the cursor stays, when the record is no longer shown.
    bool gotoBookmark(const Bookmark &bookmark);

    // keyFields separated by ";" or ","; one value per key field.
    enum LocateOption { NoLocateOption = 0, CaseInsensitive = 1, PartialKey = 2 };
    bool locate(const QString &keyFields, const QVariantList &values, int options = NoLocateOption);
    bool locate(const QString &keyField, const QVariant &value, int options = NoLocateOption)
    {
        return locate(keyField, QVariantList{value}, options);
    }

    // The record numbers, ascending, among which every record is found whose
    // field texts (of the fields named) contain text without regard to letter
    // case; nullopt when the storage cannot narrow a search, so every record
    // must be looked at. A text search still tests each candidate itself.
    std::optional<QVector<int>> textSearchCandidates(const QStringList &fieldNames, const QString &text);

    // Editing
    State state() const { return m_state; }
    bool isModified() const { return m_modified; }
    bool canModify() const;
    // Raises DatabaseError saying why when the dataset cannot be changed.
    void requireModifiable() const;
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void remove();
    void refresh();
    // Posts a modified record, cancels an unmodified one; nothing in browse state.
    void checkBrowseMode();

    // Writes a new record with values (one per field, of the field types)
    // without reading it back, for imports of many records. It takes the
    // place insert() or, with append, append() would give it and becomes the
    // current record; values the database fills in itself, other than a
    // generated key, show once the record is read again. The checks and the
    // hook of post() apply; raises DatabaseError when the record is refused.
    void addRecord(const QVector<QVariant> &values, bool append);
    // The values a new record starts with, one per field.
    virtual QVector<QVariant> newRecordValues() const;

    // Called by post() before the record is written; raising DatabaseError refuses the post.
    // A new record whose insert meets a duplicate key while the hook had
    // filled fields in (a number from the highest one stored) gets those
    // fields back as they were and the hook again, so that programs adding
    // records at once each land with a number of their own.
    void setBeforePost(BeforePostHook hook) { m_beforePost = std::move(hook); }
    // A control shows text for field index that makes no value of its type
    // (message says why; empty when it no longer does). post() refuses the
    // record with that message meanwhile: posted, it would keep the last
    // value that converted, not what the user sees. A value stored into the
    // field or a change of state ends it.
    void holdUnconverted(int index, const QString &message);

    // Filter
    QString filterText() const { return m_filterText; }
    void setFilterText(const QString &text);
    bool isFiltered() const { return m_filtered; }
    void setFiltered(bool filtered);

    // Sort: field names separated by ";" or ","; empty for the natural order.
    QString sortFields() const { return m_sortFields; }
    void setSortFields(const QString &fields);
    struct SortKey
    {
        int field;
        bool descending;
    };
    // The fields of sortFields() ("Name;City DESC"); raises DatabaseError for unknown names.
    QVector<SortKey> sortKeys() const;

    // Signals are held back while the counter is above 0; the last
    // EnableControls announces one data change.
    void disableControls() { ++m_disableCount; }
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Change protocol for models and data-aware controls. Record numbers
    // here count the record being inserted at its place, so shownCount() is
    // recordCount() plus one while inserting, and recNo() names that record.
    // The revision rises with every change of records or of the edit buffer,
    // signals held back or not.
    quint64 revision() const { return m_revision; }
    int shownCount() const;
    ShownRecord shownRecord(int recNo);
    // The record number of a bookmark in constant time; 0 when it is not shown.
    int recNoOfBookmark(const Bookmark &bookmark) const;

    // Used by Field, and by record copies whose values are converted or
    // kept as Field::copiedValue() says (convert false).
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant &value, bool convert);

Q_SIGNALS:
    void stateChanged(DataSet::State state);
    // A post begins: a control holding back the user's edit writes it now.
    void aboutToPost();
    // Records were added, removed, reloaded or re-ordered.
    void dataChanged();
    // The cursor moved to another record.
    void scrolled();
    // A field of the current record changed in the edit buffer.
    void fieldChanged(Field *field);
    // The change protocol, in shown record numbers (see shownCount()); each
    // comes before the dataChanged of the same change.
    void recordChanged(int recNo);
    void recordsInserted(int recNo, int count);
    void recordsRemoved(int recNo, int count);
    // Open, close, filter, sort, refresh, or changes while signals were held back.
    void recordsReset();

protected:
    // Opens the storage and creates the fields with addField().
    virtual void openData() = 0;
    virtual void closeData() = 0;
    // Rebuilds the row order after a change of filter, sort or refresh; the
    // filter is activeFilter().
    virtual void reloadRows() = 0;
    virtual int rowCount() const = 0;
    // Empty when the row's record is gone from the storage.
    virtual QVector<QVariant> rowValues(int row) = 0;
    // Asks the storage now whether it still holds the row's record.
    virtual bool rowStored(int row) const { return true; }
    virtual QVariant rowKey(int row) const = 0;
    virtual int rowOfKey(const QVariant &key) const = 0;
    // Writes a new record; values may receive generated values (auto
    // increment); afterwards they are the record as stored. The row takes
    // position before (rowCount() to append); returns its row.
    virtual int insertRow(int before, QVector<QVariant> &values) = 0;
    // Writes a new record like insertRow() without reading it back: values
    // receive only a generated key.
    virtual int addRow(int before, QVector<QVariant> &values) { return insertRow(before, values); }
    // Both raise recordGoneError() when the storage no longer holds the record,
    // and when a storage shared with other programs holds it changed since it
    // was read (recordChangedError() where that is known before writing): the
    // changed fields of originalValues() for an update, every field of read
    // (the record as the user saw it) for a delete.
    virtual void updateRow(int row, const QVector<QVariant> &values, const QVector<bool> &changed) = 0;
    virtual void deleteRow(int row, const QVector<QVariant> &read) = 0;
    virtual bool storageCanModify() const { return true; }
    // Why a change is refused when storageCanModify() is false.
    virtual QString storageReadOnlyMessage() const;
    // Re-reads what refresh() must see anew before the rows are rebuilt.
    virtual void refreshData() {}
    // Hands rows from fromRow on to visit for scan(); returns the row after
    // the last one visited. The default reads them one by one.
    virtual int scanRows(int fromRow, const QVector<int> &fields, const ScanVisitor &visit);
    // A search over the rows; the default reads them one by one.
    virtual int findRow(const QVector<int> &fieldIndexes, const QVariantList &values, int options);
    // Rows (from 0, ascending) narrowing a text search; nullopt: no narrowing.
    virtual std::optional<QVector<int>> candidateRows(const QVector<int> &fieldIndexes, const QString &text)
    {
        return std::nullopt;
    }
    static DatabaseError recordGoneError();
    // Refuses the update of a record another program changed since it was read.
    static DatabaseError recordChangedError();
    // The current record's values as they were read when editing began.
    const QVector<QVariant> &originalValues() const { return m_original; }
    // Whether a field value answers a Locate value under options.
    static bool locateMatches(const QVariant &value, const QVariant &wanted, int options);

    // A field that had the same name and type at this place before the last
    // close is handed out again, so pointers to it and its display settings
    // survive a reopen.
    Field *addField(const QString &name, FieldType type, int size = 0);
    void clearFields();
    // The compiled filter when filtered and the text is not empty, else null.
    RecordFilter *activeFilter() const { return m_filter.get(); }

private:
    void requireActive() const;
    // Null for an empty text; raises DatabaseError for a text that is no filter.
    std::unique_ptr<RecordFilter> compiledFilter(const QString &text) const;
    void reloadKeepingRecord();
    void moveTo(int row);
    void loadCurrent();
    void resetCursorToFirst();
    void placeAfterReload(int row);
    void setState(State state);
    void startNew(int before, QVector<QVariant> values);
    // post() of the buffer; a new record is read back unless readBack is false.
    void postBuffer(bool readBack);
    // insertRow() (addRow() without readBack) of the new record, numbered
    // again on a duplicate key; unhooked holds the record as it was before
    // the hook.
    int insertNumbered(int before, const QVector<QVariant> &unhooked, QVector<QVariant> &values, bool readBack);
    void checkRequiredFields(const QVector<QVariant> &values) const;
    void notifyScrolled();
    void notifyDataChanged();
    void notifyRecordChanged(int recNo);
    void notifyRecordsInserted(int recNo);
    void notifyRecordsRemoved(int recNo);
    void notifyReset();

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::unique_ptr<Field>> m_closedFields;   // the fields of the last open, for reuse
    mutable QHash<size_t, int> m_fieldsByName;   // by a hash of the folded name, made on first use
    State m_state = State::Inactive;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_gone = false;         // the current record is gone from the storage
    int m_row = -1;              // current row, -1 when there is none
    int m_rowBeforeInsert = -1;
    int m_insertRow = -1;        // position of the record being inserted
    QVector<QVariant> m_buffer;  // values of the current record or the edit buffer
    QVector<bool> m_changed;
    QVector<QVariant> m_original;   // the record as read when edit() began
    bool m_bufferUnread = false;    // m_buffer holds what addRecord wrote, not what was stored
    QHash<int, QString> m_unconverted;   // see holdUnconverted()
    QString m_filterText;
    bool m_filtered = false;
    std::unique_ptr<RecordFilter> m_filter;
    QString m_sortFields;
    int m_disableCount = 0;
    quint64 m_revision = 0;
    BeforePostHook m_beforePost;
};

// Goes back at its end to the record the dataset was on at its start, as
// work that walks the records must leave the user where they were; a
// record no longer shown leaves the cursor where the work left it.
class RecordKept
{
public:
    explicit RecordKept(DataSet &dataSet);
    ~RecordKept();
    RecordKept(const RecordKept &) = delete;
    RecordKept &operator=(const RecordKept &) = delete;

private:
    DataSet &m_dataSet;
    DataSet::Bookmark m_mark;
};
