#include "PtyKeyLog.h"

#include "keyer/KeyerClock.h"
#include "keyer/KeyerState.h"
#include "keyer/KeyerTiming.h"
#include "keyer/MorseKeyer.h"
#include "keyer/SerialKeyLine.h"
#include "support/RecordingDialogs.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <thread>

namespace {

TEST(SerialKeyLineOnPty, LinesAreLowAfterEveryOpenAndClose)
{
    PtyKeyLog pty;
    SerialKeyLine line;
    ASSERT_TRUE(line.open(pty.portName())) << line.errorText().toStdString();
    EXPECT_EQ(pty.rises(PtyKeyLog::Dtr), 1); // the open itself raised them
    EXPECT_TRUE(pty.bothLow()) << "after open";

    ASSERT_TRUE(line.setKeyDown(true));
    EXPECT_FALSE(pty.bothLow());
    ASSERT_TRUE(line.open(pty.portName())); // chosen again while keyed
    EXPECT_TRUE(pty.bothLow()) << "after a second open";

    ASSERT_TRUE(line.setKeyDown(true));
    line.close();
    EXPECT_TRUE(pty.bothLow()) << "after close";
}

// The keyer's own clock, but wait number `lateWait` wakes up 80 ms late, as
// when the system holds the keying thread up.
class LateOnceClock : public KeyerClock {
public:
    explicit LateOnceClock(int lateWait) : m_lateWait(lateWait) {}
    std::int64_t nowNs() const override { return m_clock.nowNs(); }
    void waitUntil(std::int64_t deadlineNs) override
    {
        m_clock.waitUntil(deadlineNs);
        if (m_waits++ == m_lateWait)
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }

private:
    SteadyKeyerClock m_clock;
    int m_lateWait;
    std::atomic<int> m_waits = 0;
};

// "QV" at 50 wpm, weight 10, on the port: every mark and every silence on
// DTR and on RTS, as the port saw them, at least as long as it should be;
// a late wake-up only lengthens the element it falls in.
TEST(MorseKeyerOnPty, NoElementIsCutShortEvenAfterALateWakeUp)
{
    // dot 19, dash 68, the silence after a character 19 + 38
    const std::vector<double> nominal = {68, 19, 68, 19, 19, 19, 68, 57, 19, 19, 19, 19, 19, 19, 68};
    for (const int lateWait : {-1, 0, 3}) { // never, in Q's first dash, before its dot
        PtyKeyLog pty;
        SerialKeyLine line;
        ASSERT_TRUE(line.open(pty.portName())) << line.errorText().toStdString();
        const std::int64_t sendStart = PtyKeyLog::monotonicNs();
        KeyerState state;
        RecordingDialogs dialogs;
        LateOnceClock clock(lateWait);
        MorseKeyer keyer(state, KeyerSources{}, dialogs, line, clock);
        keyer.setTiming(ComputeKeyerTiming(50, 10));
        state.CwMessageBuffer = QStringLiteral("QV");
        keyer.SendCwMessage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !keyer.isSending(); }, 10000));
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
        EXPECT_TRUE(pty.bothLow());

        for (const PtyKeyLog::Line which : {PtyKeyLog::Dtr, PtyKeyLog::Rts}) {
            const std::vector<PtyKeyLog::Interval> keyed = pty.intervals(which, sendStart);
            ASSERT_EQ(keyed.size(), nominal.size()) << "late wait " << lateWait << ", line " << which;
            for (std::size_t i = 0; i < nominal.size(); ++i) {
                const double expected = nominal[i] + (int(i) == lateWait ? 80 : 0);
                EXPECT_EQ(keyed[i].high, i % 2 == 0) << "element " << i;
                EXPECT_GE(keyed[i].ms, expected - 0.1)
                    << "element " << i << ", late wait " << lateWait << ", line " << which;
            }
        }
    }
}

// The standard timing on the port: from the first key-down of one PARIS to
// the first of the next lasts 60 / speed seconds, and a dash is three dots.
// The lengths come from the line's own edges; a stalled machine only makes
// elements longer, hence the one-sided margins.
TEST(MorseKeyerOnPty, ParisTimingSendsTheWordSpeedTimesAMinute)
{
    constexpr int kRisesPerParis = 4 + 2 + 3 + 2 + 3;
    for (const int wpm : {20, 40}) {
        PtyKeyLog pty;
        SerialKeyLine line;
        ASSERT_TRUE(line.open(pty.portName())) << line.errorText().toStdString();
        const std::int64_t sendStart = PtyKeyLog::monotonicNs();
        KeyerState state;
        RecordingDialogs dialogs;
        SteadyKeyerClock clock;
        MorseKeyer keyer(state, KeyerSources{}, dialogs, line, clock);
        keyer.setTiming(ComputeParisTiming(wpm, 5));
        state.CwMessageBuffer = QStringLiteral("PARIS PARIS");
        keyer.SendCwMessage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !keyer.isSending(); }, 20000));

        std::vector<std::int64_t> rises;
        for (const PtyKeyLog::Transition &edge : pty.transitions(PtyKeyLog::Dtr, sendStart)) {
            if (edge.high)
                rises.push_back(edge.atNs);
        }
        ASSERT_EQ(rises.size(), std::size_t(2 * kRisesPerParis)) << wpm << " wpm";
        const double wordMs = (rises[kRisesPerParis] - rises[0]) / 1e6;
        const double nominalMs = 60000.0 / wpm;
        RecordProperty(QStringLiteral("paris_ms_at_%1_wpm").arg(wpm).toStdString(), QString::number(wordMs, 'f', 1).toStdString());
        std::printf("PARIS at %d wpm: %.1f ms (nominal %.0f)\n", wpm, wordMs, nominalMs);
        EXPECT_GE(wordMs, nominalMs - 1) << wpm << " wpm";
        EXPECT_LT(wordMs, nominalMs * 1.1) << wpm << " wpm";

        // P's marks: dot, dash, dash, dot.
        const std::vector<PtyKeyLog::Interval> marks = pty.intervals(PtyKeyLog::Dtr, sendStart);
        const double dot = marks[0].ms;
        const double dash = marks[2].ms;
        EXPECT_NEAR(dash / dot, 3.0, 0.3) << wpm << " wpm: dot " << dot << ", dash " << dash;
    }
}

} // namespace
