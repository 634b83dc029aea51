#pragma once

// The lengths of the keyed elements, in milliseconds. A dot is followed by
// one dot of silence, as is a dash; a character ends with LetterGapMs more.
struct KeyerTiming {
    int DotMs = 0;
    int DashMs = 0;
    int LetterGapMs = 0;
    int WordGapMs = 0;

    friend bool operator==(const KeyerTiming &, const KeyerTiming &) = default;
};

// Speed in words per minute (5..50), weight 1..10: the weight lengthens every
// dash and shortens every dot by the same amount. Halves round to even, as
// the operators' timings were always computed. A speed of zero or less gives
// all zeros, which keys nothing audible rather than dividing by zero.
KeyerTiming ComputeKeyerTiming(int speedWpm, int weight);
