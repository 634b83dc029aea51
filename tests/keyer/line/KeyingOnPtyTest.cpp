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

} // namespace
