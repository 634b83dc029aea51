// The full recalculation of the score, run after every edit or deletion of
// a QSO, and the naive version the program started with.

#include "BenchSupport.h"
#include "NaiveScoring.h"

namespace {

void reportTotals(benchmark::State &state, int points, int multipliers)
{
    state.counters["points"] = points;
    state.counters["multipliers"] = multipliers;
}

void BM_RecomputeAllQsos(benchmark::State &state)
{
    ScoringSetup setup(int(state.range(0)));
    // From the second pass on the marks and points are already in place, as
    // when the operator edits one QSO of a scored log.
    for (auto _ : state)
        setup.calculator.RecomputeAllQsos();
    reportTotals(state, setup.calculator.TotalPoints(), setup.calculator.TotalMultipliers());
}
BENCHMARK(BM_RecomputeAllQsos)->Arg(1000)->Arg(10000)->Apply(medianOfFiveInMs);

void BM_NaiveRecompute(benchmark::State &state)
{
    ScoringSetup setup(int(state.range(0)));
    NaiveCountryLookup countries(setup.tablePath());
    ScoreTotals totals;
    for (auto _ : state)
        totals = naiveRecomputeAllQsos(setup.log, setup.scorer, countries, setup.station);
    // The same totals as the fast recalculation on the same log show that
    // both do the same work.
    reportTotals(state, totals.points, totals.multipliers);
}
BENCHMARK(BM_NaiveRecompute)->Arg(1000)->Apply(medianOfFiveInMs);

}
