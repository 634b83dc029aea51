/*
 * Builds the scoring fixture shared by the benchmarks and turns the times of single passes into
 * percentile counters. A ScoringSetup derives its country table inside its own scratch folder
 * before it fills the log, and a missing folder or a failed table ends the run through qFatal.
 * Latencies takes start and stop in pairs, keeping one wall and one CPU figure per pass until
 * report.
 */
#include "BenchSupport.h"

#include "RealisticLog.h"
#include "files/ReferenceFileNames.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

QString shippedCountryFile()
{
    return QDir(QStringLiteral(ZVK_DATA_DIR)).filePath(kCountryFileName);
}

ScratchDir::ScratchDir()
{
    if (!m_dir.isValid())
        qFatal("zvk_bench: no scratch folder (%s)", qPrintable(m_dir.errorString()));
}

// Members initialise in declaration order, so scratch, dialogs, station and log must stay declared
// ahead of the objects built from them.
ScoringSetup::ScoringSetup(int qsoCount)
    : countries(shippedCountryFile(), scratch.filePath(kCountryTableFileName), dialogs),
      scorer(log, countries, station, dialogs),
      calculator(log, scorer, countries, dialogs)
{
    station.StationContinent = QStringLiteral("EU");
    if (!countries.BuildCountryTable())
        qFatal("zvk_bench: cannot derive the country table from %s",
               qPrintable(shippedCountryFile()));
    buildRealisticLog(log, qsoCount);
}

QString ScoringSetup::tablePath() const
{
    return scratch.filePath(kCountryTableFileName);
}

void medianOfFiveInMs(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

namespace {

double nowMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

}

void reportPercentiles(benchmark::State &state, const std::string &prefix, std::vector<double> values)
{
    // With no values there is no last element, and size() - 1 would wrap around.
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    const auto at = [&](double fraction) {
        // Nearest rank, turned into an index: of 5 values, p50 gives ceil(2.5) = 3, index 2, and
        // p99 gives ceil(4.95) = 5, index 4.
        const auto rank = std::size_t(std::ceil(fraction * double(values.size())));
        return values[std::min(values.size() - 1, rank > 0 ? rank - 1 : 0)];
    };
    state.counters[prefix + "_p50_ms"] = at(0.50);
    state.counters[prefix + "_p99_ms"] = at(0.99);
    state.counters[prefix + "_max_ms"] = values.back();
}

double threadCpuMs()
{
    return nowMs(CLOCK_THREAD_CPUTIME_ID);
}

void Latencies::start()
{
    m_wallStart = nowMs(CLOCK_MONOTONIC);
    m_cpuStart = threadCpuMs();
}

void Latencies::stop()
{
    m_wallMs.push_back(nowMs(CLOCK_MONOTONIC) - m_wallStart);
    m_cpuMs.push_back(threadCpuMs() - m_cpuStart);
}

void Latencies::report(benchmark::State &state) const
{
    reportPercentiles(state, "wall", m_wallMs);
    reportPercentiles(state, "cpu", m_cpuMs);
}
