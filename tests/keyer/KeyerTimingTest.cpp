#include "keyer/KeyerTiming.h"

#include <gtest/gtest.h>

namespace {

struct TimingCase {
    int speed;
    int weight;
    KeyerTiming expected;
};

// The operators' reference table, with the half-to-even roundings at 20 wpm
// (62.5 -> 62) and 40 wpm (77.5 -> 78) and 50 wpm (62.5 -> 62, 47.5 -> 48).
TEST(KeyerTiming, ReferenceTable)
{
    const TimingCase cases[] = {
        {5, 1, {244, 631, 488, 610}},
        {20, 5, {54, 163, 108, 135}},
        {25, 5, {44, 131, 88, 110}},
        {30, 4, {38, 109, 76, 95}},
        {40, 1, {31, 78, 62, 78}},
        {50, 10, {19, 68, 38, 48}},
        {0, 5, {0, 0, 0, 0}},
    };
    for (const TimingCase &c : cases) {
        const KeyerTiming t = ComputeKeyerTiming(c.speed, c.weight);
        EXPECT_EQ(t.DotMs, c.expected.DotMs) << c.speed << " wpm weight " << c.weight;
        EXPECT_EQ(t.DashMs, c.expected.DashMs) << c.speed << " wpm weight " << c.weight;
        EXPECT_EQ(t.LetterGapMs, c.expected.LetterGapMs) << c.speed << " wpm weight " << c.weight;
        EXPECT_EQ(t.WordGapMs, c.expected.WordGapMs) << c.speed << " wpm weight " << c.weight;
    }
}

// The standard timing at weight 5: dot 1200 / speed, dash three dots, gaps
// of 3 and 7 dots; other weights change the ratio, not the word's length.
TEST(KeyerTiming, ParisSendsTheWordSpeedTimesAMinute)
{
    const TimingCase cases[] = {
        {20, 5, {60, 180, 120, 240}},
        {40, 5, {30, 90, 60, 120}},
        {25, 5, {48, 144, 96, 192}},
        {0, 5, {0, 0, 0, 0}},
    };
    for (const TimingCase &c : cases)
        EXPECT_EQ(ComputeParisTiming(c.speed, c.weight), c.expected) << c.speed << " wpm";

    for (const int weight : {1, 5, 10}) {
        const KeyerTiming t = ComputeParisTiming(20, weight);
        // P A R I S and a word space: 10 dots, 4 dashes, 9 silences inside
        // the letters, each letter closed by a dot of silence and the gap.
        const int paris = 10 * t.DotMs + 4 * t.DashMs + 9 * t.DotMs + 5 * (t.DotMs + t.LetterGapMs) + t.WordGapMs;
        EXPECT_NEAR(paris, 3000, 30) << "weight " << weight;
        EXPECT_NEAR(double(t.DashMs) / t.DotMs, 2.5 + weight / 10.0, 0.05) << "weight " << weight;
    }
}

} // namespace
