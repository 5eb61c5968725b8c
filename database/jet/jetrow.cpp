#include "database/jet/jetrow.h"

#include <algorithm>

namespace {

// One record's bytes; every read is checked against them.
class RowBytes
{
public:
    RowBytes(QByteArrayView page, int start, int size)
        : m_page(page), m_start(start), m_size(size)
    {
    }

    bool valid() const { return m_start >= 0 && m_size > 0 && qsizetype(m_start) + m_size <= m_page.size(); }
    int size() const { return m_size; }
    // Byte and little-endian word at a position of the record; -1 outside it.
    int byte(int at) const { return at >= 0 && at < m_size ? quint8(m_page[m_start + at]) : -1; }
    int word(int at) const
    {
        const int low = byte(at);
        const int high = byte(at + 1);
        return low < 0 || high < 0 ? -1 : low | (high << 8);
    }

private:
    QByteArrayView m_page;
    int m_start;
    int m_size;
};

// The offsets of the variable columns, relative to the record, and the end
// of their data after the last: rowVarCols + 1 entries. Jet 3 keeps one byte
// each and a jump table for records over 256 bytes; Jet 4 a word each.
bool varOffsets(const RowBytes &row, bool jet3, int maskSize, QList<int> &offsets, int &tableStart)
{
    const int last = row.size() - 1;
    offsets.clear();
    if (jet3) {
        const int count = row.byte(last - maskSize);
        if (count < 0)
            return false;
        int jumps = (row.size() - 1) / 256;
        // The offsets start before the jump table, a dummy last jump included.
        const int first = last - maskSize - jumps - 1;
        // The last jump is a dummy when the offsets before it do not reach it.
        if (jumps > 0 && (first - count) / 256 < jumps)
            --jumps;
        if (first - count < 1)
            return false;
        int used = 0;
        for (int i = 0; i <= count; ++i) {
            while (used < jumps && row.byte(last - maskSize - used - 1) == i)
                ++used;
            const int low = row.byte(first - i);
            if (low < 0)
                return false;
            offsets.append(low + used * 256);
        }
        tableStart = first - count;
        return true;
    }
    const int count = row.word(last - maskSize - 1);
    if (count < 0 || last - maskSize - 3 - 2 * count < 2)
        return false;
    for (int i = 0; i <= count; ++i)
        offsets.append(row.word(last - maskSize - 3 - 2 * i));
    tableStart = last - maskSize - 3 - 2 * count;
    return true;
}

} // namespace

bool CrackJetRow(QByteArrayView page, int start, int size, bool jet3, const QList<JetRowColumn> &columns,
                 QList<JetRowField> &fields)
{
    const RowBytes row(page, start, size);
    if (!row.valid())
        return false;
    const int countSize = jet3 ? 1 : 2;
    const int rowCols = jet3 ? row.byte(0) : row.word(0);
    const int maskSize = (rowCols + 7) / 8;
    if (rowCols < 0 || countSize + maskSize > size)
        return false;
    const int maskStart = size - maskSize;

    const bool hasVar = std::any_of(columns.cbegin(), columns.cend(), [](const JetRowColumn &c) { return !c.fixed; });
    QList<int> offsets;
    int tableStart = maskStart;
    if (hasVar && !varOffsets(row, jet3, maskSize, offsets, tableStart))
        return false;
    const int rowVarCols = int(offsets.size()) - 1;
    // The variable values lie in order between the fixed ones and the offset table.
    for (int i = 0; i <= rowVarCols; ++i) {
        const int previous = i == 0 ? countSize : offsets.at(i - 1);
        if (offsets.at(i) < previous || offsets.at(i) > tableStart)
            return false;
    }
    const int fixedEnd = hasVar ? offsets.at(0) : maskStart;

    fields.resize(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const JetRowColumn &column = columns.at(i);
        JetRowField &field = fields[i];
        field = JetRowField();
        // A column added after the record was written is not in it.
        if (column.rowNumber < 0 || column.rowNumber >= rowCols)
            continue;
        field.isNull = (row.byte(maskStart + column.rowNumber / 8) & (1 << (column.rowNumber % 8))) == 0;
        // A yes/no value is its bit in the mask.
        if (column.fixed && column.fixedSize == 0)
            continue;
        if (column.fixed) {
            const int at = countSize + column.fixedOffset;
            if (column.fixedOffset < 0 || column.fixedSize < 0 || at + column.fixedSize > fixedEnd) {
                // Beyond the fixed values the record was written with.
                field.isNull = true;
                continue;
            }
            field.start = start + at;
            field.size = column.fixedSize;
        } else if (column.varNumber >= 0 && column.varNumber < rowVarCols) {
            field.start = start + offsets.at(column.varNumber);
            field.size = offsets.at(column.varNumber + 1) - offsets.at(column.varNumber);
        } else {
            field.isNull = true;
        }
    }
    return true;
}
