// The committee's cross-check of a whole contest: the folder of Cabrillo
// reports read, every QSO matched against the other logs, the scores and the
// result files written. The contest comes from the tests' generator, with a
// few faults of each kind so that every path of the check is taken.

#include "BenchSupport.h"
#include "verify/ContestGenerator.h"
#include "rules/MemberListIndex.h"
#include "verify/LogFolder.h"
#include "verify/VerifyReports.h"

#include <QDir>
#include <QFile>

#include <map>
#include <memory>

namespace {

// The peak resident memory of the process so far, in MiB.
double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// A contest written once into a scratch folder, with the reference files.
struct ContestFolder {
    ContestFolder(int stations, int qsosPerStation)
        : countries(shippedCountryFile(), scratch.filePath(QStringLiteral("DXCC.CSV")), dialogs),
          members(scratch.filePath(QStringLiteral("members.csv")))
    {
        const int faults = stations / 20;
        const GeneratedContest contest = generateContest(
            stations, qsosPerStation, 2026, {faults, faults, faults, faults, faults, faults, faults, 1});
        QDir().mkpath(logs());
        QDir().mkpath(output());
        for (const auto &file : contest.files) {
            QFile out(QDir(logs()).filePath(file.name));
            if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
                qFatal("cannot write the contest");
        }
        QFile list(members.path());
        if (!list.open(QIODevice::WriteOnly) || list.write(contest.memberList.toLatin1()) < 0)
            qFatal("cannot write the member list");
        list.close();
        if (!countries.BuildCountryTable())
            qFatal("cannot build the country table");
        members.refresh();
    }
    QString logs() const { return scratch.filePath(QStringLiteral("logs")); }
    QString output() const { return scratch.filePath(QStringLiteral("out")); }

    ScratchDir scratch;
    QuietDialogs dialogs;
    CountryResolver countries;
    MemberListIndex members;
};

ContestFolder &contestOf(int stations, int qsosPerStation)
{
    static std::map<std::pair<int, int>, std::unique_ptr<ContestFolder>> made;
    auto &folder = made[{stations, qsosPerStation}];
    if (!folder)
        folder = std::make_unique<ContestFolder>(stations, qsosPerStation);
    return *folder;
}

void reportContest(benchmark::State &state, const ContestCheck &check)
{
    qint64 qsos = 0;
    for (const CabrilloLog &log : check.logs)
        qsos += qint64(log.qsos.size());
    state.counters["logs"] = double(check.logs.size());
    state.counters["qsos"] = double(qsos);
    state.counters["qsos_per_s"] = benchmark::Counter(double(qsos), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] = peakMemoryMiB();
}

// zvk-tool verifier from start to end: read, check, write every file.
void BM_VerifyWholeContest(benchmark::State &state)
{
    ContestFolder &contest = contestOf(int(state.range(0)), int(state.range(1)));
    Latencies latencies;
    ContestCheck check;
    // The CPU time of each step of the last pass.
    double readMs = 0, checkMs = 0, writeMs = 0;
    for (auto _ : state) {
        latencies.start();
        double at = threadCpuMs();
        LogFolder read = LogFolder::read(contest.logs());
        readMs = threadCpuMs() - at;
        check = ContestCheck();
        check.logs = std::move(read.logs);
        check.refused = std::move(read.refused);
        at = threadCpuMs();
        check.checks = ContestVerifier(contest.countries, contest.members, check.options).check(check.logs);
        checkMs = threadCpuMs() - at;
        at = threadCpuMs();
        if (VerifyReports::writeAll(check, contest.output()))
            state.SkipWithError("the result files could not be written");
        writeMs = threadCpuMs() - at;
        latencies.stop();
    }
    latencies.report(state);
    state.counters["read_cpu_ms"] = readMs;
    state.counters["check_cpu_ms"] = checkMs;
    state.counters["write_cpu_ms"] = writeMs;
    reportContest(state, check);
}
BENCHMARK(BM_VerifyWholeContest)
    ->Args({200, 500})
    ->Args({1000, 500})
    ->Args({2000, 500})
    // A folder of ten thousand small logs.
    ->Args({10000, 20})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The matching and the scores alone, the logs already read.
void BM_MatchAndScore(benchmark::State &state)
{
    ContestFolder &contest = contestOf(int(state.range(0)), int(state.range(1)));
    ContestCheck check;
    LogFolder read = LogFolder::read(contest.logs());
    check.logs = std::move(read.logs);
    for (auto _ : state)
        check.checks = ContestVerifier(contest.countries, contest.members, check.options).check(check.logs);
    reportContest(state, check);
}
BENCHMARK(BM_MatchAndScore)->Args({2000, 500})->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}
