// How closely the keyer holds its element lengths on this machine, and what
// the keying thread costs, while another thread keeps a core busy (a
// contest PC also runs the rig's software, the cluster and the log's own
// window).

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
#include <thread>
#include <vector>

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

void BM_KeyerTimingUnderLoad(benchmark::State &state)
{
    ensureApplication();
    const QString message = hundredCharacters();
    const KeyerTiming timing = ComputeKeyerTiming(50, 10);
    const std::vector<double> nominal = nominalIntervalsMs(message, timing);

    std::atomic<bool> stopSpinning = false;
    std::thread spinner([&] {
        while (!stopSpinning.load(std::memory_order_relaxed)) {
        }
    });

    std::vector<double> deviationsMs;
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
        for (std::size_t i = 0; i < nominal.size(); ++i)
            deviationsMs.push_back(std::abs(double(edges[i + 1] - edges[i]) / 1e6 - nominal[i]));
        cpuPercent += line.cpuPercent();
        ++runs;
    }
    stopSpinning = true;
    spinner.join();

    if (deviationsMs.empty())
        return;
    std::sort(deviationsMs.begin(), deviationsMs.end());
    const std::size_t p99 = std::min(deviationsMs.size() - 1, std::size_t(std::ceil(0.99 * double(deviationsMs.size()))) - 1);
    state.counters["p99_dev_ms"] = deviationsMs[p99];
    state.counters["max_dev_ms"] = deviationsMs.back();
    state.counters["keying_cpu_pct"] = cpuPercent / runs;
    state.counters["elements"] = double(deviationsMs.size());
}

} // namespace

// One message lasts about half a minute at 50 wpm.
BENCHMARK(BM_KeyerTimingUnderLoad)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
