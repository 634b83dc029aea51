// The partial-call check and the contest statistics: reading the contest
// call list into an index (time and memory), the lookup of each keystroke in
// the call column against 85,000 known calls and a 10,000-QSO log, the
// statistics window's figures and the rate shown every second.

#include "BenchSupport.h"
#include "RealisticLog.h"

#include "check/CallCheck.h"
#include "check/KnownCallIndex.h"
#include "check/KnownCallSources.h"
#include "check/LogCallIndex.h"
#include "check/PartialCheck.h"
#include "files/Cp1252.h"
#include "model/LogColumns.h"
#include "stats/ContestStatistics.h"
#include "stats/QsoRate.h"
#include "stats/QsoStamp.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

namespace {

constexpr int kLogQsos = 10000;
constexpr int kListed = 30; // about what the panel shows on one line

// A club list of every 30th call of the contest list: some 2,800 members.
QString writeMemberList(const ScratchDir &scratch)
{
    QFile scp(QStringLiteral(ZVK_MASTER_SCP));
    if (!scp.open(QIODevice::ReadOnly))
        qFatal("zvk_bench: cannot read %s", ZVK_MASTER_SCP);
    QByteArray list;
    int line = 0;
    for (const QByteArray &call : scp.readAll().split('\n')) {
        if (!call.startsWith('#') && !call.trimmed().isEmpty() && line++ % 30 == 0)
            list += call.trimmed() + ";" + QByteArray::number(line) + ";Jean;\r\n";
    }
    const QString path = scratch.filePath(QStringLiteral("ZVK_mini_2021.csv"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(list) != list.size())
        qFatal("zvk_bench: cannot write the member list");
    return path;
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

void BM_KnownCallsRead(benchmark::State &state)
{
    ScratchDir scratch;
    const KnownCallSources sources{QStringLiteral(ZVK_MASTER_SCP), writeMemberList(scratch)};
    size_t bytes = 0;
    int calls = 0;
    long residentGrowthKb = 0;
    for (auto _ : state) {
        const long before = residentKb();
        KnownCallReading reading = readKnownCalls(sources);
        residentGrowthKb = residentKb() - before;
        bytes = reading.index->memoryBytes();
        calls = reading.index->size();
        benchmark::DoNotOptimize(reading);
    }
    state.counters["calls"] = calls;
    state.counters["index_MiB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["rss_growth_MiB"] = double(residentGrowthKb) / 1024.0;
}
BENCHMARK(BM_KnownCallsRead)->Apply(medianOfFiveInMs);

// The known calls, and a realistic scored log of 10,000 QSOs indexed as the
// log window indexes it.
struct LookupSetup {
    LookupSetup() : scoring(kLogQsos)
    {
        reading = readKnownCalls({QStringLiteral(ZVK_MASTER_SCP), writeMemberList(scratch)});
        for (int row = 1; row < scoring.log.lastRow(); ++row)
            log.add(scoring.log.cells(ColCall, row), scoring.log.cells(ColBand, row), row);
        log.bindTo(reading.index.get());
    }

    ScratchDir scratch;
    ScoringSetup scoring;
    KnownCallReading reading;
    LogCallIndex log;
};

// Every text typed on the way to a call: each two-character text of the
// alphabet (the worst: thousands of calls hold "K1" or "1A"), and the growing
// prefixes of 2,000 calls of the log, busted by one changed letter for half
// of them so that the near calls are looked for in earnest.
QStringList typedTexts(const LogModel &log)
{
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/");
    QStringList texts;
    for (QChar a : alphabet) {
        for (QChar b : alphabet)
            texts.append(QString(a) + b);
    }
    for (int row = 1; row <= 2000; ++row) {
        QString call = log.cells(ColCall, row * 4);
        if (row % 2 && call.size() > 3)
            call[call.size() - 2] = call[call.size() - 2] == u'Q' ? u'X' : u'Q';
        for (qsizetype length = 2; length <= call.size(); ++length)
            texts.append(call.left(length));
    }
    return texts;
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// One keystroke's lookup, timed text by text. Each text is looked up five
// times and its median kept, so that a thread held up by the shared machine
// does not pass for a slow lookup; the 99th percentile and the maximum are
// taken over the texts. The plain 99th percentile of all the samples is
// reported beside it.
void BM_PartialCallLookup(benchmark::State &state)
{
    LookupSetup setup;
    const QStringList texts = typedTexts(setup.scoring.log);
    std::vector<double> medians;
    std::vector<double> samples;
    for (auto _ : state) {
        medians.clear();
        samples.clear();
        for (const QString &text : texts) {
            double times[5];
            for (double &time : times) {
                const auto start = std::chrono::steady_clock::now();
                CallCheckResult result =
                    checkPartialCall(setup.reading.index.get(), setup.log, text, QStringLiteral("20"), kListed);
                time = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
                benchmark::DoNotOptimize(result);
                samples.push_back(time);
            }
            std::sort(std::begin(times), std::end(times));
            medians.push_back(times[2]);
        }
    }
    state.counters["texts"] = double(texts.size());
    state.counters["p50_us"] = percentile(medians, 0.50);
    state.counters["p99_us"] = percentile(medians, 0.99);
    state.counters["max_us"] = percentile(medians, 1.0);
    state.counters["p99_all_samples_us"] = percentile(samples, 0.99);
}
BENCHMARK(BM_PartialCallLookup)->Iterations(1)->Unit(benchmark::kMillisecond);

// The log's calls indexed from scratch, as after opening a file.
void BM_LogCallsRebuild(benchmark::State &state)
{
    LookupSetup setup;
    LogCallIndex log;
    for (auto _ : state) {
        log.clear();
        for (int row = 1; row < setup.scoring.log.lastRow(); ++row)
            log.add(setup.scoring.log.cells(ColCall, row), setup.scoring.log.cells(ColBand, row), row);
        log.bindTo(setup.reading.index.get());
    }
}
BENCHMARK(BM_LogCallsRebuild)->Apply(medianOfFiveInMs);

void BM_ContestStatistics(benchmark::State &state)
{
    ScoringSetup setup(int(state.range(0)));
    setup.calculator.RecomputeAllQsos();
    for (auto _ : state) {
        ContestStatistics stats = ContestStatistics::of(setup.log);
        benchmark::DoNotOptimize(stats);
    }
}
BENCHMARK(BM_ContestStatistics)->Arg(kLogQsos)->Apply(medianOfFiveInMs);

// The rate of the header line, once a second, at the end of a long log.
void BM_QsoRateUpdate(benchmark::State &state)
{
    ScoringSetup setup(int(state.range(0)));
    const int last = setup.log.lastRow() - 1;
    const qint64 now = *qsoStampMinutes(setup.log.cells(ColDate, last), setup.log.cells(ColTime, last));
    for (auto _ : state) {
        QsoRate rate = QsoRate::of(setup.log, now);
        benchmark::DoNotOptimize(rate);
    }
}
BENCHMARK(BM_QsoRateUpdate)->Arg(kLogQsos)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}
