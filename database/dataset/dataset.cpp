#include "database/dataset/dataset.h"

#include "database/engines/databaseerror.h"
#include "database/dataset/expressionfilter.h"
#include "database/dataset/valuecompare.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

ControlsDisabled::ControlsDisabled(DataSet &dataSet) : m_dataSet(dataSet)
{
    m_dataSet.disableControls();
}

ControlsDisabled::~ControlsDisabled()
{
    m_dataSet.enableControls();
}

RecordKept::RecordKept(DataSet &dataSet) : m_dataSet(dataSet), m_mark(dataSet.isActive() ? dataSet.bookmark() : DataSet::Bookmark())
{
}

RecordKept::~RecordKept()
{
    if (!m_mark.isValid() || !m_dataSet.isActive())
        return;
    try {
        m_dataSet.gotoBookmark(m_mark);
    } catch (...) {
        // The work's own failure is what the user hears of; a destructor
        // must not throw (a slot on the move may raise any error).
    }
}

DataSet::DataSet(QObject *parent) : QObject(parent)
{
}

DataSet::~DataSet() = default;

void DataSet::open()
{
    if (isActive())
        return;
    try {
        openData();
        m_state = State::Browse;
        if (m_filtered)
            m_filter = compiledFilter(m_filterText);
        reloadRows();
    } catch (...) {
        m_state = State::Inactive;
        m_filter.reset();
        closeData();
        clearFields();
        throw;
    }
    m_modified = false;
    resetCursorToFirst();
    if (!controlsDisabled())
        Q_EMIT stateChanged(m_state);
    notifyReset();
    notifyDataChanged();
}

void DataSet::close()
{
    if (!isActive())
        return;
    m_modified = false;
    m_state = State::Inactive;
    closeData();
    m_filter.reset();
    m_row = -1;
    m_buffer.clear();
    m_changed.clear();
    m_gone = false;
    m_bof = m_eof = true;
    clearFields();
    if (!controlsDisabled())
        Q_EMIT stateChanged(m_state);
    notifyReset();
    notifyDataChanged();
}

// A hash of name that letter case does not change, built without a copy:
// names are looked up by the thousand.
static size_t foldedNameHash(QStringView name)
{
    size_t hash = 0;
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        const char16_t folded = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32)
                                : unit < 128               ? unit
                                                           : c.toCaseFolded().unicode();
        hash = hash * 31 + folded;
    }
    return hash;
}

// Whether two names are the same but for letter case, as QString compares
// them; letters of ASCII are compared here, which costs a tenth.
static bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.compare(b, Qt::CaseInsensitive) == 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= 128 || y >= 128)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        x = x >= u'A' && x <= u'Z' ? char16_t(x + 32) : x;
        y = y >= u'A' && y <= u'Z' ? char16_t(y + 32) : y;
        if (x != y)
            return false;
    }
    return true;
}

Field *DataSet::findField(const QString &name) const
{
    const QStringView wanted = QStringView(name).trimmed();
    // Hooks look fields up by name for every record an import posts; the
    // first field of each hash answers when spelt as asked, and any other
    // name is scanned for, the spelling as asked first.
    if (m_fieldsByName.isEmpty()) {
        for (const std::unique_ptr<Field> &field : m_fields) {
            const size_t hash = foldedNameHash(field->name());
            if (!m_fieldsByName.contains(hash))
                m_fieldsByName.insert(hash, field->index());
        }
    }
    const auto found = m_fieldsByName.constFind(foldedNameHash(wanted));
    Field *hashed = found != m_fieldsByName.constEnd() ? m_fields[size_t(*found)].get() : nullptr;
    if (hashed && hashed->name() == wanted)
        return hashed;
    for (const std::unique_ptr<Field> &field : m_fields) {
        if (field->name() == wanted)
            return field.get();
    }
    if (hashed && sameName(hashed->name(), wanted))
        return hashed;
    for (const std::unique_ptr<Field> &field : m_fields) {
        if (QStringView(field->name()).compare(wanted, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

Field *DataSet::fieldByName(const QString &name) const
{
    Field *field = findField(name);
    if (!field)
        throw DatabaseError(QStringLiteral("Feld '%1' nicht gefunden.").arg(name));
    return field;
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const std::unique_ptr<Field> &field : m_fields)
        names.append(field->name());
    return names;
}

int DataSet::recordCount() const
{
    return isActive() ? rowCount() : 0;
}

int DataSet::recNo() const
{
    if (m_state == State::Insert)
        return m_insertRow + 1;
    return m_row + 1;
}

void DataSet::setRecNo(int recNo)
{
    requireActive();
    checkBrowseMode();
    const int count = rowCount();
    if (count == 0)
        return;
    moveTo(qBound(1, recNo, count) - 1);
    m_bof = m_eof = false;
}

void DataSet::first()
{
    requireActive();
    checkBrowseMode();
    resetCursorToFirst();
}

void DataSet::last()
{
    requireActive();
    checkBrowseMode();
    const int count = rowCount();
    moveTo(count - 1);
    m_eof = true;
    m_bof = count == 0;
}

void DataSet::next()
{
    requireActive();
    checkBrowseMode();
    const int count = rowCount();
    if (m_row + 1 < count) {
        moveTo(m_row + 1);
        m_eof = false;
    } else {
        m_eof = true;
    }
    m_bof = count == 0;
}

void DataSet::prior()
{
    requireActive();
    checkBrowseMode();
    const int count = rowCount();
    if (m_row > 0) {
        moveTo(m_row - 1);
        m_bof = false;
    } else {
        m_bof = true;
    }
    m_eof = count == 0;
}

int DataSet::moveBy(int distance)
{
    requireActive();
    checkBrowseMode();
    const int count = rowCount();
    if (count == 0 || distance == 0)
        return 0;
    const int target = qBound(0, m_row + distance, count - 1);
    const int moved = target - m_row;
    moveTo(target);
    m_bof = distance < 0 && moved != distance;
    m_eof = distance > 0 && moved != distance;
    return moved;
}

QVector<QVariant> DataSet::recordValues(int recNo)
{
    if (!isActive() || recNo < 1 || recNo > rowCount())
        return {};
    if (m_state == State::Edit && recNo - 1 == m_row)
        return m_buffer;
    return rowValues(recNo - 1);
}

int DataSet::scan(const QVector<int> &fields, const ScanVisitor &visit)
{
    requireActive();
    checkBrowseMode();
    const int count = rowCount();
    if (count == 0)
        return 0;
    bool stopped = false;
    const int end = scanRows(0, fields, [&](const ScannedRecord &record) {
        stopped = !visit(record);
        return !stopped;
    });
    moveTo(qMax(end, 1) - 1);
    m_bof = false;
    m_eof = !stopped;
    return end;
}

int DataSet::scanRows(int fromRow, const QVector<int> &fields, const ScanVisitor &visit)
{
    RecordValues record(fields);
    int row = fromRow;
    while (row < rowCount()) {
        const QVector<QVariant> values = rowValues(row++);
        if (values.isEmpty())
            continue;
        record.setValues(values);
        if (!visit(record))
            break;
    }
    return row;
}

DataSet::Bookmark DataSet::bookmark() const
{
    // An emptied table has no row left at the old position.
    if (!isActive() || m_row < 0 || m_row >= rowCount())
        return Bookmark();
    return rowKey(m_row);
}

bool DataSet::bookmarkValid(const Bookmark &bookmark) const
{
    if (!isActive() || !bookmark.isValid())
        return false;
    const int row = rowOfKey(bookmark);
    return row >= 0 && rowStored(row);
}

bool DataSet::gotoBookmark(const Bookmark &bookmark)
{
    requireActive();
    checkBrowseMode();
    const int row = bookmark.isValid() ? rowOfKey(bookmark) : -1;
    if (row < 0)
        return false;
    moveTo(row);
    m_bof = m_eof = false;
    return true;
}

static QStringList splitNames(const QString &names)
{
    if (!names.contains(u';') && !names.contains(u',')) {
        const QString name = names.trimmed();
        return name.isEmpty() ? QStringList() : QStringList{name};
    }
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList result;
    for (const QString &name : names.split(separators, Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            result.append(name.trimmed());
    }
    return result;
}

bool DataSet::locate(const QString &keyFields, const QVariantList &values, int options)
{
    requireActive();
    checkBrowseMode();
    const QStringList names = splitNames(keyFields);
    if (names.isEmpty() || names.size() != values.size())
        throw DatabaseError(QStringLiteral("Ungültige Suchfelder '%1'.").arg(keyFields));
    QVector<int> indexes;
    QVariantList converted;
    for (int i = 0; i < names.size(); ++i) {
        const Field *found = fieldByName(names.at(i));
        indexes.append(found->index());
        const bool textual = isStringType(found->type()) || isMemoType(found->type());
        converted.append(textual ? QVariant(values.at(i).toString()) : found->convert(values.at(i)));
    }
    const int row = findRow(indexes, converted, options);
    if (row < 0)
        return false;
    moveTo(row);
    m_bof = m_eof = false;
    return true;
}

bool DataSet::locateMatches(const QVariant &value, const QVariant &wanted, int options)
{
    const bool valueNull = value.isNull() || !value.isValid();
    const bool wantedNull = wanted.isNull() || !wanted.isValid();
    if (valueNull || wantedNull)
        return valueNull && wantedNull;
    if (wanted.userType() == QMetaType::QString) {
        const Qt::CaseSensitivity sensitivity = (options & DataSet::CaseInsensitive) ? Qt::CaseInsensitive
                                                                                       : Qt::CaseSensitive;
        const QString text = value.toString();
        const QString wantedText = wanted.toString();
        if (options & DataSet::PartialKey)
            return text.startsWith(wantedText, sensitivity);
        return text.compare(wantedText, sensitivity) == 0;
    }
    return compareValues(value, wanted) == 0;
}

int DataSet::findRow(const QVector<int> &fieldIndexes, const QVariantList &values, int options)
{
    const int count = rowCount();
    for (int row = 0; row < count; ++row) {
        const QVector<QVariant> record = rowValues(row);
        if (record.isEmpty())
            continue;
        bool all = true;
        for (int i = 0; i < fieldIndexes.size() && all; ++i)
            all = locateMatches(record.at(fieldIndexes.at(i)), values.at(i), options);
        if (all)
            return row;
    }
    return -1;
}

std::optional<QVector<int>> DataSet::textSearchCandidates(const QStringList &fieldNames,
                                                          const QString &text)
{
    requireActive();
    QVector<int> indexes;
    for (const QString &name : fieldNames) {
        const Field *found = findField(name);
        if (!found)
            return std::nullopt;
        indexes.append(found->index());
    }
    std::optional<QVector<int>> rows = candidateRows(indexes, text);
    if (rows) {
        for (int &row : *rows)
            ++row;
    }
    return rows;
}

bool DataSet::canModify() const
{
    return isActive() && !m_readOnly && storageCanModify();
}

void DataSet::edit()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    requireModifiable();
    if (rowCount() == 0) {
        insert();
        return;
    }
    if (m_gone)
        throw recordGoneError();
    // What the optimistic check compares with must be the record as stored.
    if (m_bufferUnread)
        loadCurrent();
    m_changed.fill(false, fieldCount());
    m_original = m_buffer;
    setState(State::Edit);
}

void DataSet::insert()
{
    requireActive();
    checkBrowseMode();
    requireModifiable();
    startNew(m_row < 0 ? 0 : m_row, newRecordValues());
}

void DataSet::append()
{
    requireActive();
    checkBrowseMode();
    requireModifiable();
    startNew(rowCount(), newRecordValues());
}

void DataSet::startNew(int before, QVector<QVariant> values)
{
    m_rowBeforeInsert = m_row;
    m_insertRow = before;
    m_buffer = std::move(values);
    m_gone = false;
    m_changed.fill(false, fieldCount());
    m_modified = false;
    setState(State::Insert);
    notifyRecordsInserted(m_insertRow + 1);
    notifyScrolled();
}

QVector<QVariant> DataSet::newRecordValues() const
{
    return QVector<QVariant>(fieldCount());
}

void DataSet::post()
{
    postBuffer(true);
}

void DataSet::postBuffer(bool readBack)
{
    requireActive();
    if (m_state == State::Browse)
        return;
    Q_EMIT aboutToPost();
    if (!m_unconverted.isEmpty())
        throw DatabaseError(m_unconverted.cbegin().value());
    const bool inserted = m_state == State::Insert;
    const QVector<QVariant> unhooked = inserted ? m_buffer : QVector<QVariant>();
    if (m_beforePost)
        m_beforePost(*this);
    checkRequiredFields(m_buffer);
    const int shownRow = inserted ? m_insertRow : m_row;
    QVector<QVariant> values = m_buffer;
    if (inserted) {
        m_row = insertNumbered(qBound(0, m_insertRow, rowCount()), unhooked, values, readBack);
        m_insertRow = -1;
    } else if (m_changed.contains(true)) {
        updateRow(m_row, m_buffer, m_changed);
    }
    m_modified = false;
    m_bof = m_eof = false;
    setState(State::Browse);
    // insertRow hands back the record as stored; reading it again would
    // cost a page of records for every record an import adds.
    if (inserted) {
        m_buffer = values;
        m_bufferUnread = !readBack;
        m_changed.fill(false, fieldCount());
    } else {
        loadCurrent();
    }
    if (m_row == shownRow)
        notifyRecordChanged(m_row + 1);
    else
        notifyReset();
    notifyDataChanged();
}

int DataSet::insertNumbered(int before, const QVector<QVariant> &unhooked, QVector<QVariant> &values, bool readBack)
{
    // Another program may take the same highest number plus one between the
    // hook's look-up and the insert; each attempt looks up again, until the
    // hook gives nothing new (the duplicate is the record's own).
    constexpr int Attempts = 100;
    for (int attempt = 1;; ++attempt) {
        try {
            return readBack ? insertRow(before, values) : addRow(before, values);
        } catch (const DatabaseError &error) {
            if (!error.isDuplicateKey() || !m_beforePost || attempt == Attempts || m_buffer == unhooked)
                throw;
            // Programs that met go on after waits of chance, longer the more
            // often they met, so that one of many adding at once is not
            // beaten to every number.
            QThread::msleep(QRandomGenerator::global()->bounded(1 + 2 * qMin(attempt, 25)));
            m_buffer = unhooked;
            m_beforePost(*this);
            checkRequiredFields(m_buffer);
            if (m_buffer == values)
                throw;
            values = m_buffer;
        }
    }
}

void DataSet::addRecord(const QVector<QVariant> &values, bool append)
{
    requireActive();
    checkBrowseMode();
    requireModifiable();
    Q_ASSERT(values.size() == fieldCount());
    for (int i = 0; i < values.size(); ++i)
        field(i)->requireFit(values.at(i));
    const int before = append ? rowCount() : qMax(m_row, 0);
    if (m_beforePost) {
        // The hook works on the edit buffer.
        startNew(before, values);
        m_changed.fill(true, fieldCount());
        m_modified = true;
        try {
            postBuffer(false);
        } catch (const DatabaseError &) {
            cancel();
            throw;
        }
        return;
    }
    checkRequiredFields(values);
    QVector<QVariant> stored = values;
    m_row = addRow(qBound(0, before, rowCount()), stored);
    m_buffer = stored;
    m_bufferUnread = true;
    m_gone = false;
    m_changed.fill(false, fieldCount());
    m_bof = m_eof = false;
    notifyRecordsInserted(m_row + 1);
    notifyDataChanged();
}

void DataSet::checkRequiredFields(const QVector<QVariant> &values) const
{
    for (const std::unique_ptr<Field> &field : m_fields) {
        if (!field->isRequired() || field->type() == FieldType::AutoInc)
            continue;
        const QVariant &value = values.at(field->index());
        const bool empty = value.typeId() == QMetaType::QString ? static_cast<const QString *>(value.constData())->isEmpty()
                                                                : value.toString().isEmpty();
        if (value.isNull() || !value.isValid() || empty)
            throw DatabaseError(QStringLiteral("Das Feld '%1' muss einen Wert haben.").arg(field->displayName()));
    }
}

void DataSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    const bool wasInsert = m_state == State::Insert;
    const int shownRow = wasInsert ? m_insertRow : m_row;
    if (wasInsert) {
        const int count = rowCount();
        m_row = count == 0 ? -1 : qBound(0, m_rowBeforeInsert, count - 1);
        m_insertRow = -1;
    }
    m_modified = false;
    setState(State::Browse);
    loadCurrent();
    if (wasInsert)
        notifyRecordsRemoved(shownRow + 1);
    else
        notifyRecordChanged(shownRow + 1);
    notifyScrolled();
}

void DataSet::remove()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (rowCount() == 0)
        throw DatabaseError(QStringLiteral("Die Datenmenge enthält keine Datensätze."));
    requireModifiable();
    // The delete lands only on the record as the user saw it.
    if (m_state == State::Browse && m_bufferUnread)
        loadCurrent();
    if (m_gone)
        throw recordGoneError();
    const QVector<QVariant> read = m_state == State::Edit ? m_original : m_buffer;
    if (m_state == State::Edit) {
        m_modified = false;
        setState(State::Browse);
    }
    const int removedRow = m_row;
    try {
        deleteRow(m_row, read);
    } catch (const DatabaseError &) {
        loadCurrent();   // a record gone behind the dataset's back shows as gone
        throw;
    }
    const int count = rowCount();
    if (count == 0) {
        m_row = -1;
        m_bof = m_eof = true;
    } else {
        m_row = qMin(m_row, count - 1);
        m_bof = m_eof = false;
    }
    loadCurrent();
    notifyRecordsRemoved(removedRow + 1);
    notifyDataChanged();
}

void DataSet::refresh()
{
    requireActive();
    checkBrowseMode();
    refreshData();
    reloadKeepingRecord();
}

void DataSet::reloadKeepingRecord()
{
    const QVariant key = bookmark();
    const int oldRow = m_row;
    reloadRows();
    const int found = key.isValid() ? rowOfKey(key) : -1;
    placeAfterReload(found >= 0 ? found : oldRow);
}

void DataSet::placeAfterReload(int row)
{
    const int count = rowCount();
    if (count == 0) {
        m_row = -1;
        m_bof = m_eof = true;
    } else {
        m_row = qBound(0, row, count - 1);
        m_bof = m_bof && m_row == 0;
        m_eof = m_eof && m_row == count - 1;
    }
    loadCurrent();
    notifyReset();
    notifyDataChanged();
}

void DataSet::checkBrowseMode()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::setFilterText(const QString &text)
{
    if (text == m_filterText)
        return;
    if (!isActive() || !m_filtered) {
        m_filterText = text;
        return;
    }
    checkBrowseMode();
    std::unique_ptr<RecordFilter> filter = compiledFilter(text);
    m_filterText = text;
    m_filter = std::move(filter);
    reloadRows();
    resetCursorToFirst();
    notifyReset();
    notifyDataChanged();
}

void DataSet::setFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    if (!isActive()) {
        m_filtered = filtered;
        return;
    }
    checkBrowseMode();
    std::unique_ptr<RecordFilter> filter = filtered ? compiledFilter(m_filterText) : nullptr;
    m_filtered = filtered;
    m_filter = std::move(filter);
    reloadRows();
    resetCursorToFirst();
    notifyReset();
    notifyDataChanged();
}

std::unique_ptr<RecordFilter> DataSet::compiledFilter(const QString &text) const
{
    if (text.trimmed().isEmpty())
        return nullptr;
    auto filter = std::make_unique<ExpressionFilter>(text);
    filter->bind(*this);
    return filter;
}

void DataSet::setSortFields(const QString &fields)
{
    if (fields == m_sortFields)
        return;
    const QString previous = m_sortFields;
    m_sortFields = fields;
    if (!isActive())
        return;
    try {
        sortKeys();
    } catch (const DatabaseError &) {
        m_sortFields = previous;
        throw;
    }
    checkBrowseMode();
    reloadKeepingRecord();
}

QVector<DataSet::SortKey> DataSet::sortKeys() const
{
    QVector<SortKey> keys;
    for (const QString &entry : splitNames(m_sortFields)) {
        QString name = entry;
        bool descending = false;
        static const QRegularExpression suffix(QStringLiteral("\\s+(asc|desc)$"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = suffix.match(name);
        if (match.hasMatch()) {
            descending = match.captured(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
            name = name.left(match.capturedStart()).trimmed();
        }
        keys.append({fieldByName(name)->index(), descending});
    }
    return keys;
}

void DataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0) {
        // What changed meanwhile is not known any more.
        notifyReset();
        Q_EMIT dataChanged();
    }
}

QVariant DataSet::fieldValue(int index) const
{
    if (!isActive() || index < 0 || index >= m_buffer.size())
        return QVariant();
    return m_buffer.at(index);
}

void DataSet::setFieldValue(int index, const QVariant &value, bool convert)
{
    requireActive();
    Field *target = field(index);
    Q_ASSERT(target);
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("Der Datensatz ist nicht im Bearbeitungsmodus."));
    if (target->isReadOnly())
        throw DatabaseError(QStringLiteral("Das Feld '%1' kann nicht geändert werden.").arg(target->displayName()));
    QVariant stored = convert ? target->convert(value) : value;
    target->requireFit(stored);
    m_buffer[index] = std::move(stored);
    m_unconverted.remove(index);
    m_changed[index] = true;
    m_modified = true;
    ++m_revision;
    if (!controlsDisabled())
        Q_EMIT fieldChanged(target);
}

Field *DataSet::addField(const QString &name, FieldType type, int size)
{
    const size_t index = m_fields.size();
    std::unique_ptr<Field> field;
    if (index < m_closedFields.size() && m_closedFields[index] && m_closedFields[index]->name() == name
        && m_closedFields[index]->type() == type) {
        field = std::move(m_closedFields[index]);
        field->setSize(size);
    } else {
        field = std::make_unique<Field>(this, static_cast<int>(index), name, type, size);
    }
    m_fields.push_back(std::move(field));
    m_fieldsByName.clear();
    return m_fields.back().get();
}

void DataSet::clearFields()
{
    m_closedFields = std::move(m_fields);
    m_fields.clear();
    m_fieldsByName.clear();
}

void DataSet::requireActive() const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("Die Datenmenge ist nicht geöffnet."));
}

void DataSet::requireModifiable() const
{
    if (canModify())
        return;
    if (isActive() && !m_readOnly)
        throw DatabaseError(storageReadOnlyMessage());
    throw DatabaseError(QStringLiteral("Die Datenmenge kann nicht geändert werden."));
}

QString DataSet::storageReadOnlyMessage() const
{
    return QStringLiteral("Die Datenmenge kann nicht geändert werden.");
}

void DataSet::moveTo(int row)
{
    const bool moved = row != m_row;
    m_row = row;
    loadCurrent();
    if (moved)
        notifyScrolled();
}

void DataSet::loadCurrent()
{
    m_buffer = m_row >= 0 ? rowValues(m_row) : QVector<QVariant>(fieldCount());
    m_bufferUnread = false;
    m_gone = m_row >= 0 && m_buffer.isEmpty();
    if (m_gone)
        m_buffer = QVector<QVariant>(fieldCount());
    m_changed.fill(false, fieldCount());
}

DatabaseError DataSet::recordGoneError()
{
    return DatabaseError(QStringLiteral("Der Datensatz wurde inzwischen geändert oder gelöscht."));
}

DatabaseError DataSet::recordChangedError()
{
    return DatabaseError(QStringLiteral(
        "Der Datensatz wurde inzwischen von einem anderen Programm geändert. Ihre Änderung wurde nicht "
        "gespeichert: bitte abbrechen, die Daten aktualisieren und die Änderung wiederholen."));
}

void DataSet::resetCursorToFirst()
{
    const int count = rowCount();
    moveTo(count == 0 ? -1 : 0);
    m_bof = true;
    m_eof = count == 0;
}

void DataSet::holdUnconverted(int index, const QString &message)
{
    if (message.isEmpty())
        m_unconverted.remove(index);
    else if (m_state == State::Edit || m_state == State::Insert)
        m_unconverted.insert(index, message);
}

void DataSet::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    m_unconverted.clear();
    if (!controlsDisabled())
        Q_EMIT stateChanged(state);
}

void DataSet::notifyScrolled()
{
    if (!controlsDisabled())
        Q_EMIT scrolled();
}

void DataSet::notifyDataChanged()
{
    if (!controlsDisabled())
        Q_EMIT dataChanged();
}
