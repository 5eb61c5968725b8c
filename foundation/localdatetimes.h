#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <QTimeZone>
#include <QVector>

#include <optional>

// What QDateTime(date, time) gives in local time, for values by the
// million: Qt runs the C library's conversion for every local value, which
// costs more than storing the record. Here it runs twice a day instead. On a
// day whose clocks keep one offset from UTC from before it begins until
// after it ends, every time of the day has that offset, and the value is
// made with it: the same instant and wall-clock time. Other days (the
// clocks go forward or back, a zone's first offset ends) are made as
// before, so a time the clocks skip stays invalid. Keep one object for one
// run: a change of the time zone goes unseen.
class LocalDateTimes
{
public:
    QDateTime dateTime(QDate date, QTime time);

private:
    struct Year
    {
        int offset = 0;   // the zone's offset as the year's span begins
        QVector<QTimeZone::OffsetData> transitions;
    };

    std::optional<int> evenOffset(QDate date);
    // The zone's own offset from UTC throughout [from, to]; nullopt when it
    // changes between them.
    std::optional<int> zoneOffset(int year, qint64 from, qint64 to);

    QTimeZone m_zone = QTimeZone::systemTimeZone();
    QHash<qint64, std::optional<int>> m_days;   // by Julian day
    QHash<int, Year> m_years;
};
