/*
 * Converts QDate and QTime to day counts and fractions of a day, and back with range checks.
 */
#include "DelphiDateTime.h"

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
constexpr double kFirstSaneDay = 1;       // 31/12/1899
constexpr double kLastSaneDay = 2958465;  // 31/12/9999

}

namespace DelphiDateTime {

// An invalid date gives 0, which toDate() turns back into nothing.
double fromDate(const QDate &date)
{
    return double(kEpoch.daysTo(date));
}

double fromTime(const QTime &time)
{
    return time.msecsSinceStartOfDay() / kMsPerDay;
}

std::optional<QDate> toDate(double days)
{
    if (!std::isfinite(days))
        return std::nullopt;
    const double whole = std::floor(days);
    if (whole < kFirstSaneDay || whole > kLastSaneDay)
        return std::nullopt;
    return kEpoch.addDays(qint64(whole));
}

std::optional<QTime> toTime(double fraction)
{
    if (!std::isfinite(fraction) || fraction < 0 || fraction >= 1)
        return std::nullopt;
    // Rounded to the millisecond first, so 10:05 stored as 0.42013888...
    // does not come back as 10:04.
    const int ms = qMin(int(std::lround(fraction * kMsPerDay)), int(kMsPerDay) - 1);
    return QTime::fromMSecsSinceStartOfDay(ms);
}

}
