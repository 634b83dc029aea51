#pragma once

#include <QDateTime>

// Time as the log needs it: UTC straight from the system clock (a whole-hour
// offset from local time is wrong in half-hour zones), and a monotonic count
// for periods that must survive midnight and clock changes.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime utcNow() const = 0;
    virtual qint64 monotonicMs() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime utcNow() const override;
    qint64 monotonicMs() const override;
};
