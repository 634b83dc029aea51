// The files written and read while the program runs: the working file,
// saved after every QSO and loaded at start, and the country table derived
// from the country file at every start.

#include "BenchSupport.h"
#include "RealisticLog.h"
#include "files/ReferenceFileNames.h"
#include "files/WorkFile.h"
#include "files/WorkFileFormat.h"

namespace {

// A station and a log of `qsoCount` QSOs ready to be saved to a scratch folder.
struct WorkFileSetup {
    explicit WorkFileSetup(int qsoCount)
    {
        station.OperatorCall = QStringLiteral("F6ABC");
        station.StationCall = QStringLiteral("F6ABC/P");
        station.MemberNumber = QStringLiteral("1234");
        station.ClubName = QStringLiteral("ZVK");
        station.OperatorName = QStringLiteral("Dupont");
        station.OperatorCity = QStringLiteral("Kalmorinde");
        station.Category = QStringLiteral("Mono-op");
        info.WorkedClub = QStringLiteral("ZVK");
        buildRealisticLog(log, qsoCount);
        // A fixed clock: the entry row's stamp must not vary between runs.
        file.setClock([] { return QDateTime(QDate(2024, 1, 14), QTime(18, 0)); });
    }

    ScratchDir scratch;
    const QString path = scratch.filePath(QStringLiteral("Concours.ZVK"));
    QuietDialogs dialogs;
    LogModel log;
    StationData station;
    WorkFileInfo info;
    Bands bands;
    RigState rig;
    QsoChange change{log};
    WorkFile file{{log, change, station, info, bands, rig, dialogs}};
};

void BM_SaveWorkFile(benchmark::State &state)
{
    WorkFileSetup setup(int(state.range(0)));
    for (auto _ : state) {
        if (!setup.file.SaveWorkFile(setup.path))
            state.SkipWithError("the working file could not be saved");
    }
}
BENCHMARK(BM_SaveWorkFile)->Arg(10000)->Apply(medianOfFiveInMs);

// The bytes of the working file alone, what the log window would pay after
// every QSO if the encoding were not done on the saver's thread.
void BM_EncodeWorkFile(benchmark::State &state)
{
    WorkFileSetup setup(int(state.range(0)));
    const QDateTime now(QDate(2024, 1, 14), QTime(18, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(WorkFileFormat::encode(setup.station, setup.log.rows(), setup.info.WorkedClub, now));
}
BENCHMARK(BM_EncodeWorkFile)->Arg(10000)->Arg(100000)->Apply(medianOfFiveInMs);

void BM_LoadWorkFile(benchmark::State &state)
{
    WorkFileSetup setup(int(state.range(0)));
    if (!setup.file.SaveWorkFile(setup.path))
        state.SkipWithError("the working file could not be saved");
    for (auto _ : state) {
        if (!setup.file.LoadWorkFile(setup.path))
            state.SkipWithError("the working file could not be loaded");
    }
    state.counters["rows"] = setup.log.rowCount();
}
BENCHMARK(BM_LoadWorkFile)->Arg(10000)->Apply(medianOfFiveInMs);

void BM_BuildCountryTable(benchmark::State &state)
{
    ScratchDir scratch;
    QuietDialogs dialogs;
    CountryResolver countries(shippedCountryFile(), scratch.filePath(kCountryTableFileName), dialogs);
    for (auto _ : state) {
        if (!countries.BuildCountryTable())
            state.SkipWithError("the country table could not be derived");
    }
}
BENCHMARK(BM_BuildCountryTable)->Apply(medianOfFiveInMs);

}
