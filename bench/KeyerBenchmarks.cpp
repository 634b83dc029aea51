// How closely the keyer holds its element lengths on this machine, and what
// the keying thread costs, while another thread keeps a core busy (a
// contest PC also runs the rig's software, the cluster and the log's own
// window). Beside it, how late a plain real-time thread wakes up under the
// same load: the floor under which no keyer on this machine can go.

#include "BenchSupport.h"

#include "keyer/KeyLine.h"
#include "keyer/KeyerClock.h"
#include "keyer/KeyerState.h"
#include "keyer/KeyerTiming.h"
#include "keyer/MorseKeyer.h"
#include "keyer/MorseTable.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <time.h>

namespace {

std::int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Timestamps every edge on steady_clock, as a transmitter would see it. The
// keyer switches the line from its own thread, so the same call also reads
// that thread's CPU time: from the first edge to the last, the share of one
// core the keying took.
class TimestampingKeyLine : public KeyLine {
public:
    explicit TimestampingKeyLine(std::size_t expectedEdges) { m_edgesNs.reserve(expectedEdges); }

    bool setKeyDown(bool) override
    {
        const std::int64_t at = steadyNs();
        const std::int64_t cpu = threadCpuNs();
        if (m_edgesNs.empty())
            m_firstCpuNs = cpu;
        m_lastCpuNs = cpu;
        m_edgesNs.push_back(at);
        return true;
    }
    QString errorText() const override { return {}; }

    const std::vector<std::int64_t> &edgesNs() const { return m_edgesNs; }
    double cpuPercent() const
    {
        if (m_edgesNs.size() < 2)
            return 0;
        return 100.0 * double(m_lastCpuNs - m_firstCpuNs) / double(m_edgesNs.back() - m_edgesNs.front());
    }

private:
    std::vector<std::int64_t> m_edgesNs;
    std::int64_t m_firstCpuNs = 0;
    std::int64_t m_lastCpuNs = 0;
};

// The nominal time between one edge and the next, in ms: marks and the
// silences between them, the silence after a character's last element
// carrying the letter gap and any word gaps that follow it.
std::vector<double> nominalIntervalsMs(const QString &message, const KeyerTiming &timing)
{
    std::vector<double> intervals;
    bool pendingSilence = false;
    double silence = 0;
    for (QChar ch : message) {
        const QString pattern = MorsePatternOf(ch);
        if (pattern.isEmpty())
            continue;
        if (pattern == u"E") {
            silence += timing.WordGapMs;
            continue;
        }
        for (QChar element : pattern) {
            if (pendingSilence)
                intervals.push_back(silence);
            intervals.push_back(element == u'P' ? timing.DotMs : timing.DashMs);
            pendingSilence = true;
            silence = timing.DotMs;
        }
        silence += timing.LetterGapMs;
    }
    return intervals; // the silence after the last key-up has no edge to end it
}

// A contest exchange or two, 100 characters.
QString hundredCharacters()
{
    const QString exchange = QStringLiteral("CQ ZVK DE F6ABC F6ABC K TU 5NN 042 MARC ");
    QString message;
    while (message.size() < 100)
        message += exchange;
    message.truncate(100);
    return message;
}

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "zvk_bench";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv); // lives until the run ends
}

// Keeps one core busy while it lives.
class CoreHog {
public:
    CoreHog()
        : m_thread([this] {
              while (!m_stop.load(std::memory_order_relaxed)) {
              }
          })
    {
    }
    ~CoreHog()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// p50, p99 and max of `values` (sorted here) as counters named `prefix`_p50...
// Every element of a 100-character message at 50 wpm, from one edge to the
// next as the line saw them: how far from its length (dev_*), and how many
// came out more than 0.1 ms short (short_elements, which must stay 0: a
// late wake-up may lengthen an element, never shorten one).
void BM_KeyerTimingUnderLoad(benchmark::State &state)
{
    ensureApplication();
    const QString message = hundredCharacters();
    const KeyerTiming timing = ComputeKeyerTiming(50, 10);
    const std::vector<double> nominal = nominalIntervalsMs(message, timing);

    const CoreHog hog;
    std::vector<double> deviationsMs;
    int shortElements = 0;
    double cpuPercent = 0;
    int runs = 0;
    for (auto _ : state) {
        KeyerState keyerState;
        QuietDialogs dialogs;
        SteadyKeyerClock clock;
        TimestampingKeyLine line(nominal.size() + 1);
        MorseKeyer keyer(keyerState, KeyerSources{}, dialogs, line, clock);
        keyer.setTiming(timing);

        QEventLoop loop;
        QObject::connect(&keyer, &MorseKeyer::messageFinished, &loop, &QEventLoop::quit);
        keyerState.CwMessageBuffer = message;
        keyer.SendCwMessage();
        loop.exec();

        const std::vector<std::int64_t> &edges = line.edgesNs();
        if (edges.size() != nominal.size() + 1) {
            state.SkipWithError("the keyer keyed another number of edges than the message has");
            break;
        }
        for (std::size_t i = 0; i < nominal.size(); ++i) {
            const double deviation = double(edges[i + 1] - edges[i]) / 1e6 - nominal[i];
            shortElements += deviation < -0.1 ? 1 : 0;
            deviationsMs.push_back(std::abs(deviation));
        }
        cpuPercent += line.cpuPercent();
        ++runs;
    }

    if (deviationsMs.empty())
        return;
    state.counters["elements"] = double(deviationsMs.size());
    state.counters["short_elements"] = shortElements;
    reportPercentiles(state, "dev", deviationsMs);
    state.counters["keying_cpu_pct"] = cpuPercent / runs;
}

// A thread at the keyer's real-time priority (when the system grants it)
// sleeping to absolute deadlines 19 ms apart, a dot at 50 wpm, under the
// same load: how late it wakes (wake_*). What is left of it in the keyer's
// figures is the machine, not the keyer.
void BM_RealTimeThreadWakeUpUnderLoad(benchmark::State &state)
{
    constexpr int kWakeUps = 1000;
    constexpr std::int64_t kPeriodNs = 19'000'000;
    const CoreHog hog;
    std::vector<double> latenessMs;
    bool realTime = false;
    for (auto _ : state) {
        std::thread sleeper([&] {
            sched_param param{};
            param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
            realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
            std::int64_t deadline = steadyNs();
            for (int i = 0; i < kWakeUps; ++i) {
                deadline += kPeriodNs;
                const timespec at{time_t(deadline / 1'000'000'000), long(deadline % 1'000'000'000)};
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
                latenessMs.push_back(double(steadyNs() - deadline) / 1e6);
            }
        });
        sleeper.join();
    }
    state.counters["real_time"] = realTime ? 1 : 0;
    reportPercentiles(state, "wake", latenessMs);
}

} // namespace

// One message lasts about half a minute at 50 wpm; the sleeper about 19 s.
BENCHMARK(BM_KeyerTimingUnderLoad)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RealTimeThreadWakeUpUnderLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
