#include "KeyerTiming.h"

#include <QtGlobal>

namespace {

// numerator / denominator to the nearest integer, a half to the even one;
// both positive.
int roundHalfEven(long long numerator, long long denominator)
{
    const long long quotient = numerator / denominator;
    const long long twiceRest = 2 * (numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        return int(quotient + 1);
    return int(quotient);
}

} // namespace

KeyerTiming ComputeKeyerTiming(int speedWpm, int weight)
{
    if (speedWpm <= 0)
        return {};
    const int unit = roundHalfEven(60000, 48LL * speedWpm);
    const int plainDash = roundHalfEven(5LL * unit, 2);
    const int shift = plainDash * weight / 90;
    KeyerTiming timing;
    timing.DashMs = plainDash + shift;
    timing.DotMs = unit - shift;
    timing.LetterGapMs = 2 * timing.DotMs;
    timing.WordGapMs = timing.DotMs > 0 ? roundHalfEven(5LL * timing.DotMs, 2) : 0;
    return timing;
}

KeyerTiming ComputeParisTiming(int speedWpm, int weight)
{
    if (speedWpm <= 0)
        return {};
    // PARIS: 10 dots, 4 dashes, 9 silences inside its letters, 4 between
    // them and the word space, 10 + 9 + 4 * 3 + 7 = 38 units besides the
    // dashes.
    const double ratio = 2.5 + weight / 10.0;
    const double unit = 60000.0 / speedWpm / (38 + 4 * ratio);
    KeyerTiming timing;
    timing.DotMs = qRound(unit);
    timing.DashMs = qRound(ratio * unit);
    // After a character's last element: one unit of silence, then these.
    timing.LetterGapMs = qRound(2 * unit);
    timing.WordGapMs = qRound(4 * unit);
    return timing;
}