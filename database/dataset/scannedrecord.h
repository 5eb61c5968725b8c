#pragma once

#include "database/engines/engine.h"

#include <QByteArrayView>
#include <QDate>
#include <QTime>
#include <QString>
#include <QVariant>
#include <QVector>

// One record handed out by DataSet::scan(): the values of the fields the
// scan asked for, by their place in that list. Valid only during the call.
class ScannedRecord
{
public:
    virtual ~ScannedRecord() = default;
    // Of the field's type, as Field::value() gives it.
    virtual QVariant value(int column) const = 0;
    // As the storage keeps it, before it is read as the field's type: what
    // a backup saves, so that it comes back exactly as it was stored.
    virtual QVariant storedValue(int column) const { return value(column); }
    // The same without a QVariant, as the engine keeps it (see
    // Cursor::storedCell()); Unread when the storage does not offer it.
    virtual StoredCell storedCell(int column) const
    {
        Q_UNUSED(column);
        return {};
    }
    // storedCell() of count columns from first, into cells: one call a record.
    virtual void storedCells(int first, int count, StoredCell *cells) const
    {
        for (int i = 0; i < count; ++i)
            cells[i] = storedCell(first + i);
    }
    // A string or memo value as the UTF-8 the storage keeps, without a
    // QVariant; false when the storage keeps it otherwise (then value()).
    virtual bool utf8Text(int column, QByteArrayView &text) const
    {
        Q_UNUSED(column);
        Q_UNUSED(text);
        return false;
    }
    // A date or time value as localeValueText() writes it, when the storage
    // gives that more cheaply than value(); false otherwise.
    virtual bool localeText(int column, QString &text) const
    {
        Q_UNUSED(column);
        Q_UNUSED(text);
        return false;
    }
    // A date or time value's calendar date and wall-clock time (midnight
    // for a bare date), when the storage gives them without the local time
    // stamp value() builds; false otherwise.
    virtual bool dateTimeParts(int column, QDate &date, QTime &time) const
    {
        Q_UNUSED(column);
        Q_UNUSED(date);
        Q_UNUSED(time);
        return false;
    }
};

// A scanned record over values in field order.
class RecordValues final : public ScannedRecord
{
public:
    explicit RecordValues(const QVector<int> &fields) : m_fields(fields) {}

    void setValues(const QVector<QVariant> &values) { m_values = values; }
    QVariant value(int column) const override { return m_values.value(m_fields.at(column)); }

private:
    QVector<int> m_fields;
    QVector<QVariant> m_values;
};
