#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class LogModel;

// How fast QSOs come: how many were logged in the last 60 minutes, and the
// hourly rate of the last ten.
struct QsoRate {
    int lastHour = 0;
    std::optional<int> lastTenPerHour; // once ten QSOs are logged

    // Reads the logged rows (not the entry row) from the newest back, only as
    // far as the last hour and the last ten QSOs go: a long log costs no more.
    static QsoRate of(const LogModel &log, qint64 nowUtcMinutes);

    // "Cadence : 42/h (10 derniers : 78/h)"
    QString text() const;
};
