/*
 * Reads UTC and steady_clock milliseconds; only differences between the latter mean anything.
 */
#include "Clock.h"

#include <chrono>

QDateTime SystemClock::utcNow() const
{
    return QDateTime::currentDateTimeUtc();
}

qint64 SystemClock::monotonicMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
