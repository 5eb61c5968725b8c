#include "database/dataset/rowindex.h"

namespace {

quint32 slotOf(qint64 key, quint32 mask)
{
    // The splitmix64 finaliser spreads consecutive rowids over the table.
    quint64 x = static_cast<quint64>(key);
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return static_cast<quint32>(x) & mask;
}

} // namespace

void RowIndex::build(const QVector<qint64> &keys) const
{
    quint32 size = 16;
    while (size < static_cast<quint64>(keys.size()) * 2)
        size *= 2;
    m_mask = size - 1;
    m_slots.fill(-1, static_cast<int>(size));
    for (int row = 0; row < keys.size(); ++row) {
        const qint64 key = keys.at(row);
        quint32 slot = slotOf(key, m_mask);
        while (m_slots.at(slot) >= 0 && keys.at(m_slots.at(slot)) != key)
            slot = (slot + 1) & m_mask;
        if (m_slots.at(slot) < 0)
            m_slots[slot] = row;
    }
}

int RowIndex::find(const QVector<qint64> &keys, qint64 key) const
{
    if (keys.isEmpty())
        return -1;
    if (m_slots.isEmpty() && !m_scanned) {
        m_scanned = true;
        return static_cast<int>(keys.indexOf(key));
    }
    if (m_slots.isEmpty())
        build(keys);
    // At least half the slots stay free, so every probe ends.
    for (quint32 slot = slotOf(key, m_mask);; slot = (slot + 1) & m_mask) {
        const int row = m_slots.at(slot);
        if (row < 0)
            return -1;
        if (keys.at(row) == key)
            return row;
    }
}
