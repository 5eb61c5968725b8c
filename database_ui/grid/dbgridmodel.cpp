#include "database_ui/grid/dbgridmodel.h"

#include "database_ui/datasource/fieldlink.h"
#include "database_ui/datasource/tdatasource.h"
#include "database_ui/grid/celltext.h"
#include "foundation/widgets/guarded.h"

#include <utility>

const QString &DBGridModel::browseMark()
{
    static const QString mark = QStringLiteral("▶");
    return mark;
}

const QString &DBGridModel::editMark()
{
    static const QString mark = QStringLiteral("I");
    return mark;
}

const QString &DBGridModel::insertMark()
{
    static const QString mark = QStringLiteral("*");
    return mark;
}

const QString &DBGridModel::goneMark()
{
    static const QString mark = QStringLiteral("×");
    return mark;
}

DBGridModel::DBGridModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_dataSource(this, [this](TDataSource *dataSource) { follow(dataSource); }, [this] { reset(); })
{
}

void DBGridModel::follow(TDataSource *dataSource)
{
    connect(dataSource, &TDataSource::dataSetChanged, this, &DBGridModel::reset);
    connect(dataSource, &TDataSource::recordsReset, this, &DBGridModel::reset);
    connect(dataSource, &TDataSource::recordChanged, this, &DBGridModel::recordChanged);
    connect(dataSource, &TDataSource::recordsInserted, this, &DBGridModel::recordsInserted);
    connect(dataSource, &TDataSource::recordsRemoved, this, &DBGridModel::recordsRemoved);
    connect(dataSource, &TDataSource::scrolled, this, &DBGridModel::currentMoved);
    connect(dataSource, &TDataSource::stateChanged, this, &DBGridModel::stateChanged);
    connect(dataSource, &TDataSource::fieldChanged, this, &DBGridModel::fieldChanged);
}

void DBGridModel::setDataSource(TDataSource *dataSource)
{
    m_dataSource.bind(dataSource);
}

DataSet *DBGridModel::dataSet() const
{
    return m_dataSource && m_dataSource->isActive() ? m_dataSource->dataSet() : nullptr;
}

void DBGridModel::setColumnFields(const QStringList &fields)
{
    m_columnFields = fields;
    reset();
}

void DBGridModel::setMemoFirstLine(bool firstLine)
{
    m_memoFirstLine = firstLine;
    if (m_rowCount > 0 && !m_fields.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1), {Qt::DisplayRole});
}

Field *DBGridModel::field(int column) const
{
    return dataSet() ? m_fields.value(column) : nullptr;
}

int DBGridModel::columnOfField(const QString &name) const
{
    for (int column = 0; column < m_fields.size(); ++column) {
        if (m_fields.at(column) && m_fields.at(column)->name().compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

void DBGridModel::refreshFields()
{
    m_fields.clear();
    DataSet *shown = dataSet();
    if (!m_columnFields.isEmpty()) {
        for (const QString &name : std::as_const(m_columnFields))
            m_fields.append(shown ? shown->findField(name) : nullptr);
        return;
    }
    for (int i = 0; shown && i < shown->fieldCount(); ++i) {
        if (shown->field(i)->isVisible())
            m_fields.append(shown->field(i));
    }
}

void DBGridModel::reset()
{
    beginResetModel();
    m_records.clear();
    refreshFields();
    m_rowCount = dataSet() ? dataSet()->shownCount() : 0;
    m_markedRow = -1;
    endResetModel();
    currentMoved();
}

void DBGridModel::forget(int row)
{
    m_records.remove(row);
}

void DBGridModel::recordChanged(int recNo)
{
    const int row = recNo - 1;
    if (row < 0 || row >= m_rowCount) {
        reset();
        return;
    }
    // A write makes the dataset read its pages anew, and so must the rows
    // kept here, which may show records gone meanwhile.
    m_records.clear();
    if (!m_fields.isEmpty())
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void DBGridModel::recordsInserted(int recNo, int count)
{
    const DataSet *shown = dataSet();
    if (!shown || m_rowCount + count != shown->shownCount() || recNo < 1 || recNo > m_rowCount + 1) {
        reset();
        return;
    }
    m_records.clear();
    m_announced = {recNo - 1, count};
    beginInsertRows(QModelIndex(), recNo - 1, recNo + count - 2);
    m_announced = {};
    m_rowCount += count;
    if (m_markedRow >= recNo - 1)
        m_markedRow += count;
    endInsertRows();
}

void DBGridModel::recordsRemoved(int recNo, int count)
{
    const DataSet *shown = dataSet();
    if (!shown || m_rowCount - count != shown->shownCount() || recNo < 1 || recNo + count - 1 > m_rowCount) {
        reset();
        return;
    }
    m_records.clear();
    m_announced = {recNo - 1, -count};
    beginRemoveRows(QModelIndex(), recNo - 1, recNo + count - 2);
    m_announced = {};
    m_rowCount -= count;
    if (m_markedRow >= recNo - 1)
        m_markedRow = -1;
    endRemoveRows();
    currentMoved();
}

void DBGridModel::stateChanged()
{
    const int row = currentRow();
    if (row >= 0 && row < m_rowCount) {
        forget(row);
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
    }
}

void DBGridModel::fieldChanged(Field *changed)
{
    const int row = currentRow();
    const int column = m_fields.indexOf(changed);
    if (row < 0 || row >= m_rowCount)
        return;
    forget(row);
    if (column >= 0)
        Q_EMIT dataChanged(index(row, column), index(row, column));
}

void DBGridModel::currentMoved()
{
    const int row = currentRow();
    if (row == m_markedRow)
        return;
    const int previous = std::exchange(m_markedRow, row);
    if (previous >= 0 && previous < m_rowCount)
        Q_EMIT headerDataChanged(Qt::Vertical, previous, previous);
    if (row >= 0 && row < m_rowCount)
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
    Q_EMIT currentRowChanged(row);
}

int DBGridModel::currentRow() const
{
    const DataSet *shown = dataSet();
    if (!shown || shown->shownCount() == 0)
        return -1;
    return shown->recNo() - 1;
}

int DBGridModel::recNoOfRow(int row) const
{
    if (m_announced.count == 0 || row < m_announced.row)
        return row + 1;
    if (row < m_announced.row - m_announced.count)
        return 0;
    return row + 1 + m_announced.count;
}

ShownRecord DBGridModel::record(int row) const
{
    if (m_announced.count != 0) {
        const int recNo = recNoOfRow(row);
        return recNo > 0 ? dataSet()->shownRecord(recNo) : ShownRecord();
    }
    const auto found = m_records.constFind(row);
    if (found != m_records.constEnd())
        return *found;
    if (m_records.size() >= CachedRows)
        m_records.clear();
    const ShownRecord read = dataSet()->shownRecord(row + 1);
    m_records.insert(row, read);
    return read;
}

int DBGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant DBGridModel::data(const QModelIndex &index, int role) const
{
    const Field *shownField = field(index.column());
    if (!shownField || index.row() >= m_rowCount)
        return QVariant();
    const FieldType type = shownField->type();
    // Only the roles served here read the record.
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        break;
    case Qt::CheckStateRole:
        if (type != FieldType::Boolean)
            return QVariant();
        break;
    case Qt::TextAlignmentRole:
        return isNumericType(type) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return QVariant();
    }
    const ShownRecord shown = record(index.row());
    if (!shown.isPresent()) {
        if (role == Qt::ToolTipRole)
            return shown.status == ShownRecord::Status::Failed ? shown.error
                                                               : QStringLiteral("Der Datensatz wurde gelöscht.");
        return QVariant();
    }
    const QVariant value = shown.values.value(shownField->index());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(value, type, m_memoFirstLine);
    case Qt::EditRole:
        return type == FieldType::Boolean ? value : QVariant(localeValueText(value, type));
    case Qt::CheckStateRole:
        if (value.isNull())
            return Qt::PartiallyChecked;
        return value.toBool() ? Qt::Checked : Qt::Unchecked;
    default:
        return QVariant();
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        const Field *shownField = field(section);
        return shownField ? shownField->displayName() : m_columnFields.value(section);
    }
    const DataSet *shown = dataSet();
    if (!shown || section >= m_rowCount)
        return QVariant();
    if (section == currentRow()) {
        switch (shown->state()) {
        case DataSet::State::Edit:
            return editMark();
        case DataSet::State::Insert:
            return insertMark();
        default:
            return browseMark();
        }
    }
    return record(section).status == ShownRecord::Status::Gone ? goneMark() : QString();
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const Field *shownField = field(index.column());
    if (!m_editable || !FieldLink::isEditable(shownField) || isBinaryType(shownField->type()))
        return flags;
    return flags | (shownField->type() == FieldType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool DBGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const Field *shownField = field(index.column());
    if (!shownField || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) || !moveToRow(index.row()))
        return false;
    DataSet *edited = dataSet();
    const QString name = shownField->name();
    bool written = false;
    RunGuarded([&] {
        // A typed number is read as the user means it, and a refused one changes nothing.
        const QVariant typed = role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked)
            : value.userType() == QMetaType::QString      ? shownField->typedValue(value.toString())
                                                          : value;
        if (edited->state() == DataSet::State::Browse)
            edited->edit();
        edited->fieldByName(name)->setValue(typed);
        written = true;
    });
    return written;
}

bool DBGridModel::moveToRow(int row)
{
    DataSet *shown = dataSet();
    if (!shown || row < 0 || row >= m_rowCount)
        return false;
    if (row == currentRow())
        return true;
    bool moved = false;
    RunGuarded([&] {
        int target = row + 1;
        if (shown->state() == DataSet::State::Insert) {
            // A new record that is dropped no longer counts before target.
            const int inserted = shown->recNo();
            const bool posted = shown->isModified();
            shown->checkBrowseMode();
            if (!posted && target > inserted)
                --target;
        }
        shown->setRecNo(target);
        moved = true;
    });
    if (!moved) {
        // The view goes back to the record the cursor stayed on.
        Q_EMIT currentRowChanged(currentRow());
    }
    return moved;
}
