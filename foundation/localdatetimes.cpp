#include "foundation/localdatetimes.h"

#include <ctime>

namespace {

constexpr qint64 SecsPerDay = 86400;
constexpr qint64 MSecsPerDay = SecsPerDay * 1000;
constexpr qint64 JulianDayOf1970 = 2440588;

// The offset from UTC the C library gives the instant, as Qt's local time uses it.
std::optional<int> libraryOffset(qint64 secs)
{
    const std::time_t instant = std::time_t(secs);
    std::tm local {};
    if (!localtime_r(&instant, &local))
        return std::nullopt;
    return int(local.tm_gmtoff);
}

} // namespace

std::optional<int> LocalDateTimes::zoneOffset(int year, qint64 from, qint64 to)
{
    auto found = m_years.find(year);
    if (found == m_years.end()) {
        // The span reaches three days beyond the year on each side.
        const QDateTime start = QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC).addDays(-3);
        const QDateTime end = QDateTime(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC).addDays(3);
        Year data;
        data.offset = m_zone.offsetFromUtc(start);
        data.transitions = m_zone.transitions(start, end);
        found = m_years.insert(year, data);
    }
    int offset = found->offset;
    for (const QTimeZone::OffsetData &transition : std::as_const(found->transitions)) {
        const qint64 at = transition.atUtc.toMSecsSinceEpoch();
        if (at > to)
            break;
        if (at >= from)
            return std::nullopt;
        offset = transition.offsetFromUtc;
    }
    return offset;
}

std::optional<int> LocalDateTimes::evenOffset(QDate date)
{
    const auto found = m_days.constFind(date.toJulianDay());
    if (found != m_days.constEnd())
        return *found;
    // The zone's data, read by Qt, names the offset and sees no change from
    // a day before the day to a day after it; the C library, which decides
    // Qt's local times, must give that offset as the day begins and ends.
    // Both read the same zone file, so two changes within the day that undo
    // each other are not missed either.
    const qint64 midnight = (date.toJulianDay() - JulianDayOf1970) * MSecsPerDay;   // as if in UTC
    std::optional<int> offset;
    if (m_zone.isValid())
        offset = zoneOffset(date.year(), midnight - MSecsPerDay, midnight + 2 * MSecsPerDay);
    if (offset) {
        const qint64 start = midnight / 1000 - *offset;
        if (libraryOffset(start) != offset || libraryOffset(start + SecsPerDay) != offset)
            offset.reset();
    }
    m_days.insert(date.toJulianDay(), offset);
    return offset;
}

QDateTime LocalDateTimes::dateTime(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime(date, time);
    const std::optional<int> offset = evenOffset(date);
    if (!offset)
        return QDateTime(date, time);
    return QDateTime(date, time, Qt::OffsetFromUTC, *offset);
}
