/*
 * Walks the log backwards once, counting the stamps of the last hour and tracking the earliest and
 * latest of the last ten. Rows without a call or a readable stamp are passed over.
 */
#include "QsoRate.h"

#include "QsoStamp.h"
#include "model/LogColumns.h"
#include "model/LogModel.h"

#include <algorithm>

namespace {

constexpr int kLastQsos = 10;
constexpr qint64 kWindowMinutes = 60;

}

QsoRate QsoRate::of(const LogModel &log, qint64 nowUtcMinutes)
{
    QsoRate rate;
    // Both ends count: at minute 600 the window runs from 541 to 600, which is sixty minutes.
    const qint64 windowStart = nowUtcMinutes - kWindowMinutes + 1;
    int seen = 0;
    qint64 newest = 0;
    qint64 oldest = 0;
    for (int row = log.lastRow() - 1; row >= 1; --row) {
        if (log.cells(ColCall, row).isEmpty())
            continue;
        const std::optional<qint64> stamp = qsoStampMinutes(log.cells(ColDate, row), log.cells(ColTime, row));
        if (!stamp)
            continue;
        if (*stamp >= windowStart && *stamp <= nowUtcMinutes)
            ++rate.lastHour;
        if (seen < kLastQsos) {
            newest = seen == 0 ? *stamp : std::max(newest, *stamp);
            oldest = seen == 0 ? *stamp : std::min(oldest, *stamp);
            ++seen;
        } else if (*stamp < windowStart) {
            // Relies on rows being roughly in time order: once ten are seen, the first older stamp
            // ends the walk.
            break;
        }
    }
    // Stamps keep only the minute: ten QSOs stamped 14:00 to 14:07 took
    // eight minutes, and ten in the same minute took one.
    if (seen == kLastQsos)
        rate.lastTenPerHour = qRound(double(kLastQsos * 60) / double(newest - oldest + 1));
    return rate;
}

QString QsoRate::text() const
{
    const QString lastTen = lastTenPerHour ? QStringLiteral("%1/h").arg(*lastTenPerHour) : QStringLiteral("--");
    return QStringLiteral("Cadence : %1/h (10 derniers : %2)").arg(lastHour).arg(lastTen);
}
