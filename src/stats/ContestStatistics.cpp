/*
 * Adds up the bands and the total in one pass over the logged rows, then sorts the QSOs with a
 * readable stamp to build the score curve and the hourly counts. A QSO without such a stamp counts
 * in the totals only. Bands are referred to by index, so a new one is appended and never inserted.
 */
#include "ContestStatistics.h"

#include "QsoStamp.h"
#include "model/LogColumns.h"
#include "model/LogModel.h"

#include <algorithm>

namespace {

constexpr qint64 kLongestContiguousHours = 96;

struct StampedQso {
    qint64 minutes;
    int band;
    int points;
    bool multiplier;
};

int bandIndex(std::vector<ContestStatistics::Band> &bands, const QString &name)
{
    for (size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].name == name)
            return int(i);
    }
    bands.push_back({name});
    return int(bands.size() - 1);
}

void add(ContestStatistics::Band &band, int points, bool multiplier, bool duplicate)
{
    ++band.qsos;
    band.points += points;
    band.multipliers += multiplier ? 1 : 0;
    band.duplicates += duplicate ? 1 : 0;
}

}

ContestStatistics ContestStatistics::of(const LogModel &log)
{
    ContestStatistics stats;
    for (const char *name : {"80", "40", "20", "15", "10"})
        stats.bands.push_back({QString::fromLatin1(name)});
    stats.total.name = QStringLiteral("Total");

    std::vector<StampedQso> stamped;
    stamped.reserve(size_t(log.rowCount()));
    // The last row is the entry row: what is typed there is not logged yet.
    for (int row = 1; row < log.lastRow(); ++row) {
        if (log.cells(ColCall, row).isEmpty())
            continue;
        const QString &mark = log.cells(ColMultiplier, row);
        const int points = log.cells(ColPoints, row).toInt();
        const bool multiplier = mark.contains(u'M');
        const bool duplicate = mark.contains(QLatin1String("DUPE"));
        const int band = bandIndex(stats.bands, log.cells(ColBand, row));
        add(stats.bands[size_t(band)], points, multiplier, duplicate);
        add(stats.total, points, multiplier, duplicate);
        if (const auto minutes = qsoStampMinutes(log.cells(ColDate, row), log.cells(ColTime, row)))
            stamped.push_back({*minutes, band, points, multiplier});
    }
    // Without stamps the curve and the hours stay empty, and `front()` below would have nothing to
    // read.
    if (stamped.empty())
        return stats;

    std::stable_sort(stamped.begin(), stamped.end(),
                     [](const StampedQso &a, const StampedQso &b) { return a.minutes < b.minutes; });
    qint64 points = 0;
    qint64 multipliers = 0;
    stats.scoreOverTime.reserve(stamped.size());
    for (const StampedQso &qso : stamped) {
        points += qso.points;
        multipliers += qso.multiplier ? 1 : 0;
        // Two QSOs of 2 and 3 points, both multipliers, give 2 × 1 = 2 and then 5 × 2 = 10.
        stats.scoreOverTime.push_back({qso.minutes, points * multipliers});
    }

    const qint64 firstHour = stamped.front().minutes / 60;
    const qint64 lastHour = stamped.back().minutes / 60;
    // First hour 100 and last hour 195 differ by 95, so all 96 hours are listed; with 196 only the
    // hours that have QSOs are.
    if (lastHour - firstHour < kLongestContiguousHours) {
        for (qint64 hour = firstHour; hour <= lastHour; ++hour)
            stats.hours.push_back(hour);
    } else {
        for (const StampedQso &qso : stamped) {
            if (stats.hours.empty() || stats.hours.back() != qso.minutes / 60)
                stats.hours.push_back(qso.minutes / 60);
        }
    }
    stats.qsosPerHour.assign(stats.bands.size(), std::vector<int>(stats.hours.size()));
    size_t hour = 0;
    for (const StampedQso &qso : stamped) {
        // Both lists ascend and each QSO's hour is among `hours`, so the index only moves forward
        // and stops before the end.
        while (stats.hours[hour] != qso.minutes / 60)
            ++hour;
        ++stats.qsosPerHour[size_t(qso.band)][hour];
    }
    return stats;
}
