#include "KeyerClock.h"

#include <chrono>
#include <thread>

namespace {

// Tells the processor we are spinning: the other hardware thread of the core
// (the rest of the program) keeps its share, and the spin draws less power.
inline void relaxCpu()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

} // namespace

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
    while (nowNs() < deadlineNs)
        relaxCpu();
}
