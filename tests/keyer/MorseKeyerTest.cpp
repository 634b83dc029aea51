#include "keyer/CwMacros.h"
#include "keyer/KeyLine.h"
#include "keyer/KeyerClock.h"
#include "keyer/KeyerState.h"
#include "keyer/KeyerTiming.h"
#include "keyer/MorseKeyer.h"
#include "support/RecordingDialogs.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

// Readable failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Time moves only when the keyer waits: durations come out exact and the
// tests do not wait for them. Wait number `lateWait` (from 0) wakes up
// `lateNs` after its deadline, as when the system holds the thread up.
class ManualKeyerClock : public KeyerClock {
public:
    std::int64_t nowNs() const override { return m_now; }
    void waitUntil(std::int64_t deadlineNs) override
    {
        if (deadlineNs > m_now)
            m_now = deadlineNs;
        if (m_waits++ == lateWait)
            m_now += lateNs;
    }
    void reset()
    {
        m_now = 0;
        m_waits = 0;
    }

    int lateWait = -1;
    std::int64_t lateNs = 0;

private:
    std::atomic<std::int64_t> m_now = 0;
    std::atomic<int> m_waits = 0;
};

// Records each key-down and key-up with the keyer's time. `onEdge` runs on
// the keying thread right after edge n, which is how a test presses a key in
// the middle of a character.
class RecordingKeyLine : public KeyLine {
public:
    explicit RecordingKeyLine(const KeyerClock &clock) : m_clock(clock) {}

    bool setKeyDown(bool down) override
    {
        int index;
        {
            std::lock_guard lock(m_mutex);
            index = int(m_edges.size());
            if (index == failAtEdge)
                return false;
            m_edges.push_back({down, m_clock.nowNs()});
        }
        if (onEdge)
            onEdge(index);
        return true;
    }
    QString errorText() const override { return QStringLiteral("Port série du manipulateur COM9 : panne"); }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_edges.clear();
    }

    // "+131 -44 ...": each mark and each silence in ms, the last silence
    // running to `endNs`, a leading silence when the first mark starts late.
    QString timeline(std::int64_t endNs) const
    {
        std::lock_guard lock(m_mutex);
        QStringList parts;
        std::int64_t previous = 0;
        for (const Edge &edge : m_edges) {
            if (!(edge.down && edge.atNs == previous)) // no silence before a message starting at once
                parts << QString(edge.down ? u'-' : u'+') + QString::number((edge.atNs - previous) / 1'000'000);
            previous = edge.atNs;
        }
        if (endNs != previous)
            parts << QStringLiteral("-%1").arg((endNs - previous) / 1'000'000);
        return parts.join(u' ');
    }

    std::function<void(int)> onEdge;
    int failAtEdge = -1;

private:
    struct Edge {
        bool down;
        std::int64_t atNs;
    };
    const KeyerClock &m_clock;
    mutable std::mutex m_mutex;
    std::vector<Edge> m_edges;
};

class PanelLog : public RecordingDialogs {
public:
    void setKeyerDisplay(const QString &text) override
    {
        RecordingDialogs::setKeyerDisplay(text);
        shown << text;
    }
    QStringList shown;
};

// Runs `action` on the window's thread and waits for it, as a key pressed
// while the keyer is busy.
void onWindowThread(const std::function<void()> &action)
{
    QMetaObject::invokeMethod(qApp, action, Qt::BlockingQueuedConnection);
}

class MorseKeyerTest : public testing::Test {
protected:
    MorseKeyerTest()
    {
        KeyerSources sources;
        sources.realTimeMode = [this] { return realTime; };
        sources.currentCall = [this] { return call; };
        sources.currentFirstName = [] { return QString(); };
        sources.stationCall = [] { return QStringLiteral("F6ABC"); };
        sources.memberNumber = [] { return QStringLiteral("42"); };
        sources.memory = [this](int n) { return memories[n]; };
        keyer = std::make_unique<MorseKeyer>(state, sources, dialogs, line, clock);
        keyer->setTiming(ComputeKeyerTiming(25, 5)); // dot 44, dash 131, gaps 88 and 110
        QObject::connect(keyer.get(), &MorseKeyer::clockPaused, [this](bool paused) { clockPauses.push_back(paused); });
        QObject::connect(keyer.get(), &MorseKeyer::messageFinished, [this] { ++finished; });
    }

    // What a key of the log does: put text in the buffer and send it.
    QString send(const QString &text)
    {
        state.CwMessageBuffer = text;
        keyer->SendCwMessage();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !keyer->isSending(); }, 5000));
        return line.timeline(clock.nowNs());
    }

    // What the repetition timer does; returns once the keyer said it is over.
    QString repeat(const QString &message)
    {
        const int before = finished;
        keyer->sendRepetition(message);
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished > before; }, 5000));
        EXPECT_FALSE(keyer->isSending());
        return line.timeline(clock.nowNs());
    }

    bool realTime = true;
    int finished = 0;
    QString call;
    std::map<int, QString> memories;
    KeyerState state;
    PanelLog dialogs;
    ManualKeyerClock clock;
    RecordingKeyLine line{clock};
    std::unique_ptr<MorseKeyer> keyer;
    std::vector<bool> clockPauses;
};

// Each element, each silence and the gaps of a whole message, in ms.
TEST_F(MorseKeyerTest, KeyedTimelines)
{
    const struct {
        const char *message;
        const char *timeline;
    } cases[] = {
        {"V", "+44 -44 +44 -44 +44 -44 +131 -132"},
        {" E", "+44 -132"}, // no word space before the first key-down
        {"E  E", "+44 -352 +44 -132"},
        {"e!é", "+44 -132 +44 -132"}, // lower case and accent folded, "!" keys nothing
    };
    for (const auto &c : cases) {
        KeyerState fresh;
        ManualKeyerClock freshClock;
        RecordingKeyLine freshLine(freshClock);
        PanelLog freshDialogs;
        KeyerSources sources;
        MorseKeyer k(fresh, sources, freshDialogs, freshLine, freshClock);
        k.setTiming(ComputeKeyerTiming(25, 5));
        fresh.CwMessageBuffer = QString::fromUtf8(c.message);
        k.SendCwMessage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !k.isSending(); }, 5000));
        EXPECT_EQ(freshLine.timeline(freshClock.nowNs()), QString::fromLatin1(c.timeline)) << c.message;
        EXPECT_EQ(fresh.CwMessageBuffer, QString()) << c.message;
    }
}

// A wake-up 80 ms late lengthens the mark or silence in progress; every
// element after it keeps its full length.
TEST_F(MorseKeyerTest, LateWakeUpLengthensOnlyTheElementInProgress)
{
    const struct {
        const char *message;
        int lateWait;
        const char *timeline;
    } cases[] = {
        {"Q", -1, "+131 -44 +131 -44 +44 -44 +131 -132"},
        {"Q", 0, "+211 -44 +131 -44 +44 -44 +131 -132"}, // in the first dash
        {"Q", 3, "+131 -44 +131 -124 +44 -44 +131 -132"}, // in the silence before the dot
        {"EE", 2, "+44 -212 +44 -132"},                  // in the gap after a character
    };
    for (const auto &c : cases) {
        line.clear();
        clock.reset();
        clock.lateWait = c.lateWait;
        clock.lateNs = 80'000'000;
        EXPECT_EQ(send(QString::fromLatin1(c.message)), QString::fromLatin1(c.timeline))
            << c.message << " late at wait " << c.lateWait;
    }
}

TEST_F(MorseKeyerTest, PanelShowsWhatRemainsBeforeEachCharacterThenClears)
{
    send(QStringLiteral("TU"));
    EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("TU"), QStringLiteral("U"), QString()}));
    EXPECT_EQ(state.KeyerDisplayText, QString());
    EXPECT_EQ(clockPauses, (std::vector<bool>{true, false}));
}

TEST_F(MorseKeyerTest, EscapeFinishesTheCharacterInProgressOnly)
{
    line.onEdge = [this](int edge) {
        if (edge == 2) { // E of "TEST" going down
            state.KeyerAbort = true;
            state.CwMessageBuffer.clear();
        }
    };
    EXPECT_EQ(send(QStringLiteral("TEST")), QStringLiteral("+131 -132 +44 -132"));
    EXPECT_EQ(dialogs.keyerDisplay, QString());
    EXPECT_EQ(clockPauses, (std::vector<bool>{true, false}));

    // Until a key clears the flag, nothing is keyed at all.
    line.onEdge = nullptr;
    const std::int64_t before = clock.nowNs();
    send(QStringLiteral("EEE"));
    EXPECT_EQ(clock.nowNs(), before);
    EXPECT_EQ(state.CwMessageBuffer, QString());
}

TEST_F(MorseKeyerTest, TextAddedDuringASendFollowsTheRestOfIt)
{
    memories[2] = QStringLiteral("TU $MYCALL");
    line.onEdge = [this](int edge) {
        if (edge == 0) // F2 while the K of the first message goes out
            onWindowThread([this] {
                state.CwMessageBuffer += u' ' + memories[2];
                keyer->SendCwMessage();
            });
    };
    // K, a word gap, T, U, a word gap, then the station call F6ABC.
    send(QStringLiteral("K"));
    const QString expected = QStringLiteral("+131 -44 +44 -44 +131 -242 "    // K, space
                                            "+131 -132 +44 -44 +44 -44 +131 -242 " // T U space
                                            "+44 -44 +44 -44 +131 -44 +44 -132 "    // F
                                            "+131 -44 +44 -44 +44 -44 +44 -44 +44 -132 " // 6
                                            "+44 -44 +131 -132 "                    // A
                                            "+131 -44 +44 -44 +44 -44 +44 -132 "    // B
                                            "+131 -44 +44 -44 +131 -44 +44 -132");  // C
    EXPECT_EQ(line.timeline(clock.nowNs()), expected);
    EXPECT_EQ(clockPauses, (std::vector<bool>{true, false}));
}

TEST_F(MorseKeyerTest, InsertReplacesTheRestOfTheMessage)
{
    line.onEdge = [this](int edge) {
        if (edge == 0) // Insert on a duplicate while the first T goes out
            onWindowThread([this] {
                state.CwMessageBuffer = QStringLiteral("E");
                keyer->SendCwMessage();
            });
    };
    EXPECT_EQ(send(QStringLiteral("TTTT")), QStringLiteral("+131 -132 +44 -132"));
}

TEST_F(MorseKeyerTest, LoggedCallIsReadWhenReached)
{
    call = QStringLiteral("E");
    line.onEdge = [this](int edge) {
        if (edge == 0) // the operator moves to another row while the T goes out
            onWindowThread([this] { call = QStringLiteral("tt"); });
    };
    EXPECT_EQ(send(QStringLiteral("T $LOGGEDCALL")), QStringLiteral("+131 -242 +131 -132 +131 -132"));
    EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("tt")));
}

// Memories pressed in deferred entry are dropped, not kept for the first
// message once back in real time.
TEST_F(MorseKeyerTest, DeferredModeKeysNothingAndKeepsNothingForLater)
{
    realTime = false;
    for (const char *memory : {" CQ $MYCALL", " 599 686"}) {
        state.CwMessageBuffer += QString::fromLatin1(memory);
        keyer->SendCwMessage();
        EXPECT_FALSE(keyer->isSending());
        EXPECT_EQ(state.CwMessageBuffer, QString());
    }
    EXPECT_TRUE(clockPauses.empty());
    EXPECT_EQ(line.timeline(clock.nowNs()), QString());

    realTime = true;
    state.CwMessageBuffer += QStringLiteral(" E");
    keyer->SendCwMessage();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !keyer->isSending(); }, 5000));
    EXPECT_EQ(line.timeline(clock.nowNs()), QStringLiteral("+44 -132"));
}

// The notice stays in Panel1 while the message goes out and after it,
// until the next message.
TEST_F(MorseKeyerTest, MemoryCycleIsCutAndNoticedUntilTheNextMessage)
{
    memories[2] = QStringLiteral("E $F3");
    memories[3] = QStringLiteral("$F2");
    EXPECT_EQ(send(QStringLiteral("$F2")), QStringLiteral("+44 -242"));
    EXPECT_EQ(dialogs.shown, QStringList{kMacroLoopNotice});

    line.clear();
    clock.reset();
    send(QStringLiteral("E"));
    EXPECT_EQ(dialogs.shown, (QStringList{kMacroLoopNotice, QStringLiteral("E"), QString()}));
}

TEST_F(MorseKeyerTest, MessageOfOnlyEmptyMacrosEndsAtOnce)
{
    state.CwMessageBuffer = QStringLiteral("$NAME");
    keyer->SendCwMessage();
    EXPECT_FALSE(keyer->isSending());
    EXPECT_EQ(state.CwMessageBuffer, QString());
    EXPECT_EQ(dialogs.keyerDisplay, QString());
}

// One box, the automatic calling stopped so that it does not come back at
// every pause, and Panel1 still showing what did not go out.
TEST_F(MorseKeyerTest, FailingLineEndsTheSendAndSaysSoOnce)
{
    int repetitionStops = 0;
    QObject::connect(keyer.get(), &MorseKeyer::repetitionStopRequested, [&] { ++repetitionStops; });
    line.failAtEdge = 2;
    line.onEdge = [this](int edge) {
        if (edge == 0) // a repetition waits its turn behind the message
            onWindowThread([this] { keyer->sendRepetition(QStringLiteral("TEST")); });
    };
    send(QStringLiteral("EEEE"));
    EXPECT_EQ(state.CwMessageBuffer, QString());
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Port série du manipulateur COM9 : panne")});
    EXPECT_EQ(repetitionStops, 1);
    EXPECT_EQ(dialogs.keyerDisplay, QStringLiteral("EEE"));
    EXPECT_EQ(line.timeline(clock.nowNs()), QStringLiteral("+44 -132"));
    EXPECT_EQ(clockPauses, (std::vector<bool>{true, false}));
}

// The memory goes out alone: text in the buffer that no key asked to send
// stays out of it.
TEST_F(MorseKeyerTest, RepetitionKeysTheMemoryAloneAndLeavesTheBuffer)
{
    memories[2] = QStringLiteral("E");
    state.CwMessageBuffer = QStringLiteral("TEST");
    const struct {
        const char *message;
        const char *timeline;
    } cases[] = {
        {"t", "+131 -132"},
        {"t $f2", "+131 -242 +44 -132"}, // upper-cased, then the macro expanded
    };
    for (const auto &c : cases) {
        line.clear();
        clock.reset();
        EXPECT_EQ(repeat(QString::fromUtf8(c.message)), QString::fromLatin1(c.timeline)) << c.message;
        EXPECT_EQ(state.CwMessageBuffer, QStringLiteral("TEST")) << c.message;
    }
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(clockPauses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(MorseKeyerTest, RepetitionInDeferredModeKeysNothingButFinishes)
{
    realTime = false;
    repeat(QStringLiteral("CQ"));
    EXPECT_EQ(line.timeline(clock.nowNs()), QString());
    EXPECT_EQ(clock.nowNs(), 0);
    EXPECT_TRUE(clockPauses.empty());
    EXPECT_EQ(finished, 1);
}

TEST_F(MorseKeyerTest, EscapeStopsTheRepetitionAndKeepsItSilent)
{
    line.onEdge = [this](int edge) {
        if (edge == 2) { // E of "TEST" going down: Escape
            state.KeyerAbort = true;
            state.CwMessageBuffer.clear();
        }
    };
    EXPECT_EQ(repeat(QStringLiteral("TEST")), QStringLiteral("+131 -132 +44 -132"));
    EXPECT_EQ(dialogs.keyerDisplay, QString());

    // While the flag is set, the timer's next turns key nothing.
    line.onEdge = nullptr;
    const std::int64_t before = clock.nowNs();
    repeat(QStringLiteral("EEE"));
    EXPECT_EQ(clock.nowNs(), before);
    EXPECT_EQ(finished, 2);
}

// What the keys send during a repetition goes out first, whether added (F2)
// or replacing the buffer (Insert); then the repetition resumes where it
// was. The end is signalled once, after everything.
TEST_F(MorseKeyerTest, KeysDuringARepetitionGoFirstThenItResumes)
{
    const struct {
        const char *name;
        std::function<void(CwMessageText &)> edit;
    } cases[] = {
        {"F2", [](CwMessageText &buffer) { buffer += QStringLiteral("E"); }},
        {"Insert", [](CwMessageText &buffer) { buffer = QStringLiteral("E"); }},
    };
    for (const auto &c : cases) {
        line.clear();
        clock.reset();
        finished = 0;
        line.onEdge = [&](int edge) {
            if (edge == 0) // while the first T goes out
                onWindowThread([&] {
                    c.edit(state.CwMessageBuffer);
                    keyer->SendCwMessage();
                });
        };
        EXPECT_EQ(repeat(QStringLiteral("TT")), QStringLiteral("+131 -132 +44 -132 +131 -132")) << c.name;
        EXPECT_EQ(finished, 1) << c.name;
        EXPECT_EQ(state.CwMessageBuffer, QString()) << c.name;
    }
}

// "Test CW" keys its V whatever the entry mode and leaves the text waiting
// in the buffer alone; after Escape it keys nothing.
TEST_F(MorseKeyerTest, TestKeysAVOnItsOwn)
{
    realTime = false;
    state.CwMessageBuffer = QStringLiteral(" TU");
    keyer->sendTest();
    ASSERT_TRUE(QTest::qWaitFor([this] { return finished == 1; }, 5000));
    EXPECT_EQ(line.timeline(clock.nowNs()), QStringLiteral("+44 -44 +44 -44 +44 -44 +131 -132"));
    EXPECT_EQ(state.CwMessageBuffer, QStringLiteral(" TU"));

    const std::int64_t before = clock.nowNs();
    state.KeyerAbort = true;
    keyer->sendTest();
    ASSERT_TRUE(QTest::qWaitFor([this] { return finished == 2; }, 5000));
    EXPECT_EQ(clock.nowNs(), before);
    EXPECT_TRUE(state.KeyerAbort);
}

// Closing the program: the element in progress ends, the line is released,
// nothing waiting goes out; the keyer still takes a later message.
TEST_F(MorseKeyerTest, StopKeyingEndsTheElementInProgress)
{
    line.onEdge = [this](int edge) {
        if (edge == 0)
            onWindowThread([this] {
                keyer->sendRepetition(QStringLiteral("TEST"));
                keyer->stopKeying();
            });
    };
    EXPECT_EQ(send(QStringLiteral("TTTT")), QStringLiteral("+131"));
    EXPECT_EQ(state.CwMessageBuffer, QString());
    EXPECT_EQ(finished, 1);

    line.onEdge = nullptr;
    line.clear();
    clock.reset();
    EXPECT_EQ(send(QStringLiteral("E")), QStringLiteral("+44 -132"));
}

} // namespace
