#include "KeyerClock.h"

#include <chrono>
#include <thread>

std::int64_t SteadyKeyerClock::nowNs() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyKeyerClock::waitUntil(std::int64_t deadlineNs)
{
    const std::int64_t wakeNs = deadlineNs - kSpinNs;
    if (nowNs() < wakeNs)
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(wakeNs)));
    while (nowNs() < deadlineNs) {
    }
}
