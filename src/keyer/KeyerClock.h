#pragma once

#include <cstdint>

// The keyer's time, in nanoseconds on a monotonic clock. Every element ends
// at an absolute deadline, so a late wake-up shortens the next wait instead of
// pushing the rest of the message later.
class KeyerClock {
public:
    virtual ~KeyerClock() = default;
    virtual std::int64_t nowNs() const = 0;
    // Returns once nowNs() has reached `deadlineNs`.
    virtual void waitUntil(std::int64_t deadlineNs) = 0;
};

// steady_clock: sleeps until shortly before the deadline, where the system
// may wake us late, then spins the last stretch, where it cannot.
//
// The margin is what a loaded machine asks for: with another program keeping
// a core busy, one wake-up in a hundred came 0.8 ms late, so a 1 ms margin
// left marks and spaces up to half a millisecond off. 2 ms brings that back
// to about a tenth of a millisecond for some 5 % of a core at 50 wpm.
class SteadyKeyerClock : public KeyerClock {
public:
    static constexpr std::int64_t kSpinNs = 2'000'000;

    std::int64_t nowNs() const override;
    void waitUntil(std::int64_t deadlineNs) override;
};
