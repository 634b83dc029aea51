#pragma once

#include "model/LogModel.h"
#include "model/StationData.h"
#include "platform/UserDialogs.h"
#include "rules/CountryResolver.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The benchmarks measure the logic alone: nothing is shown.
class QuietDialogs : public UserDialogs {
public:
    void message(const QString &) override {}
    void information(const QString &) override {}
    void error(const QString &) override {}
    bool askOkCancel(const QString &) override { return false; }
    bool askYesNo(const QString &) override { return false; }
    QString chooseNewFile(const QString &, const QString &, const QString &) override { return {}; }
    void beep(int, int) override {}
    QString chooseExistingFile(const QString &, const QString &, const QString &) override { return {}; }
    void setStatusLine(const QString &) override {}
    void setCountryDisplay(const QString &) override {}
    void setKeyerDisplay(const QString &) override {}
};

// The country file shipped with the program.
QString shippedCountryFile();

// A scratch folder that exists, or the run stops: a benchmark that silently
// measured nothing would be worse than none.
class ScratchDir {
public:
    ScratchDir();
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Everything the recalculation works with, as the log window sets it up: the
// country table derived from the shipped file into a scratch folder, a
// European station and a realistic log of `qsoCount` QSOs.
struct ScoringSetup {
    explicit ScoringSetup(int qsoCount);

    QString tablePath() const;

    ScratchDir scratch;
    QuietDialogs dialogs;
    StationData station;
    LogModel log;
    CountryResolver countries;
    QsoScorer scorer;
    ScoreCalculator calculator;
};

// Every benchmark here is judged on its median over five runs, in milliseconds.
void medianOfFiveInMs(benchmark::internal::Benchmark *benchmark);

// p50, p99 and max of `values` (milliseconds), as counters named after `prefix`.
void reportPercentiles(benchmark::State &state, const std::string &prefix, std::vector<double> values);

// The CPU time this thread has used, in milliseconds.
double threadCpuMs();

// The time of each pass of a benchmark, by the wall clock and by the
// thread's own CPU time, reported as p50, p99 and max in milliseconds. The
// machines the benchmarks run on stall a thread now and then for 50-100 ms:
// the wall clock shows what the operator may wait, the CPU time what the
// work itself costs.
class Latencies {
public:
    void start();
    void stop();
    void report(benchmark::State &state) const;

private:
    double m_wallStart = 0;
    double m_cpuStart = 0;
    std::vector<double> m_wallMs;
    std::vector<double> m_cpuMs;
};
