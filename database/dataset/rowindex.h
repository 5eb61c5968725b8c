#pragma once

#include <QVector>

#include <QtGlobal>

// Finds the row of an integer key in constant time. The table is built on
// the second lookup after the key list changed: one pass, two slots of 4
// bytes a key, so a million keys cost 8 MB and some 60 ms once. The first
// lookup scans the keys instead, which is cheaper when only one is asked
// for, as after a refresh or a new sort order. Of equal keys the first row
// is found.
class RowIndex
{
public:
    // -1 when key is not in keys; keys must be those of the last build
    // unless invalidate() was called since.
    int find(const QVector<qint64> &keys, qint64 key) const;
    void invalidate()
    {
        m_slots.clear();
        m_scanned = false;
    }

private:
    void build(const QVector<qint64> &keys) const;

    mutable QVector<int> m_slots;   // rows, -1 for a free slot; empty until built
    mutable quint32 m_mask = 0;
    mutable bool m_scanned = false;   // a lookup since the last change scanned the keys
};
