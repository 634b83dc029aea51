/*
 * Time stands still until a test moves it.
 */
#pragma once

#include "platform/Clock.h"

// A clock the test sets by hand.
class ManualClock : public Clock {
public:
    QDateTime utcNow() const override { return utc; }
    qint64 monotonicMs() const override { return monotonic; }

    // Moves both readings together: 1500 ms turns 10:05:07 into 10:05:08.500 and 1000000 into
    // 1001500.
    void advanceMs(qint64 ms)
    {
        utc = utc.addMSecs(ms);
        monotonic += ms;
    }

    QDateTime utc = QDateTime(QDate(2026, 3, 14), QTime(10, 5, 7), Qt::UTC);
    qint64 monotonic = 1000000;
};
