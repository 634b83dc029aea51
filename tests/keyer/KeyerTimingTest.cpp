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

} // namespace
