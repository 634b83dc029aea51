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

// The standard timing: a dot of one unit, a dash of `ratio` units, silences
// of 1 unit inside a character, 3 between characters and 7 between words.
// The weight sets the dash/dot ratio, 2.6 to 3.5 (3 at weight 5), and the
// unit follows so that the word PARIS with its word space always lasts
// 60 / speed seconds: "20" sends PARIS 20 times a minute.
KeyerTiming ComputeParisTiming(int speedWpm, int weight);
